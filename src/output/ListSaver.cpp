/*
 * Builds and writes the playlist file for the content list. targetPath decides where a typed name
 * goes and forces a .txt extension, and listText joins the sources from firstEntryToSave on, each
 * followed by CR LF. save combines the two: it makes the default folder when the name has no
 * folder part, writes through AtomicFile, and turns an errno into an Outcome that failureMessage
 * formats.
 */
#include "output/ListSaver.h"

#include "content/ContentList.h"
#include "output/OutputLog.h"
#include "platform/AtomicFile.h"

#include <QDir>

#include <cstring>

namespace ListSaver {

namespace {
QString withoutExtension(QString name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return name;
    const QString extension = name.mid(dot);
    // remove drops every occurrence of the extension, not just the last: "my.txtlist.txt" has
    // extension ".txt" and becomes "mylist".
    return name.remove(extension);
}
} // namespace

QString targetPath(const QString &typed, const QString &defaultFolder)
{
    const qsizetype slash = typed.lastIndexOf(u'/');
    // "/home/u/trip.m3u" becomes "/home/u/trip.txt".
    if (slash > 0)
        return typed.left(slash) + u'/' + withoutExtension(typed.mid(slash + 1)) + QLatin1String(".txt");
    // A lone leading "/" has no folder before it; the name goes to the default folder.
    const QString name = slash == 0 ? typed.mid(1) : typed;
    return defaultFolder + u'/' + withoutExtension(name) + QLatin1String(".txt");
}

int firstEntryToSave(const ContentList &list)
{
    // Only slot 0 is tested for the splash picture.
    return list.valid(0) && list.at(0).source.contains(QLatin1String("korvacm.jpg")) ? 1 : 0;
}

QByteArray listText(const ContentList &list)
{
    QString text;
    // The walk stops at the first invalid entry, even before lastIndex.
    for (int i = firstEntryToSave(list); i <= list.lastIndex && list.valid(i); ++i)
        text += list.at(i).source + QLatin1String("\r\n");
    return text.toUtf8();
}

Outcome save(const ContentList &list, const QString &typed, const QString &defaultFolder)
{
    Outcome outcome;
    // lastIndex 0 or less means at most one entry; the Outcome stays TooShort with an empty path.
    if (list.lastIndex <= 0)
        return outcome;
    // The same slash test as targetPath's folder branch: only a name without a folder part needs
    // the default folder.
    if (typed.lastIndexOf(u'/') <= 0)
        QDir().mkpath(defaultFolder); // a failure shows as the write's own
    outcome.path = targetPath(typed, defaultFolder);
    outcome.error = AtomicFile::write(outcome.path, listText(list));
    if (outcome.error == 0) {
        outcome.kind = Outcome::Kind::Saved;
        return outcome;
    }
    outcome.kind = Outcome::Kind::Failed;
    outcome.description = QString::fromLocal8Bit(std::strerror(outcome.error));
    qCInfo(outputLog).noquote() << "cannot save the list as" << outcome.path << "-" << outcome.description;
    return outcome;
}

QString failureMessage(const Outcome &outcome)
{
    // Error 13 with description D gives "13:D" followed by CR LF and the fixed line.
    return QString::number(outcome.error) + u':' + outcome.description + QLatin1String("\r\nError in saving list !");
}

} // namespace ListSaver
