#pragma once
#include <QByteArray>
#include <QString>

class ContentList;

// Writing the content list as a playlist: one source a line, CR LF after each, which the
// playlist source reads back.
namespace ListSaver {

struct Outcome {
    enum class Kind { TooShort, Saved, Failed };
    Kind kind = Kind::TooShort;
    QString path;
    int error = 0; // errno of the failed step
    QString description;
};

// The file a typed name saves to. A name with a folder part stays in that folder; a bare
// name goes to the default folder. Either way the extension (the text from the last "." of
// the file name on, removed wherever it occurs in the name) becomes ".txt".
QString targetPath(const QString &typed, const QString &defaultFolder);
// The start-up splash picture in the first slot is not part of what the user collected.
int firstEntryToSave(const ContentList &list);
QByteArray listText(const ContentList &list);
// A list of fewer than two entries is not saved. The file is replaced in one step, so a
// failure leaves any old file of the name whole; the default folder is made when missing.
Outcome save(const ContentList &list, const QString &typed, const QString &defaultFolder);
// The text of the message box for a failed save.
QString failureMessage(const Outcome &outcome);

} // namespace ListSaver
