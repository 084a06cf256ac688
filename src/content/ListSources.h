#pragma once
#include "content/ContentList.h"
#include "content/ListHost.h"
#include "content/Navigator.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <utility>

class Clock;
class SystemInfo;

// What the list sources read of the system: the program's own folder (searched by a bare
// pattern), the temporary folder (which holds the copy file), and the computer's name and
// the clock (which name a saved list).
struct ListServices {
    const SystemInfo &system;
    const Clock &clock;
    QString programFolder;
};

// What the keys ask of the list sources.
class ListCommands {
public:
    virtual ~ListCommands() = default;
    // "." pastes the copy file shared by windows; an empty text pastes the clipboard.
    virtual void paste(const QString &text) = 0;
    virtual void openSaveStrip() = 0;
    virtual void copyCurrentToShare() = 0;
};

// The ways the content list is filled: folder patterns, playlists, pasted text, the copy
// file shared by Dovodi windows, the Send To file list and dropped files. Each routine changes
// the window's list through the navigator and has the navigator show the result; the rest
// it asks of the window through its host. A full list (32,768 entries) quietly takes
// nothing more.
class ListSources final : public QObject, public ListCommands {
    Q_OBJECT
public:
    ListSources(Navigator &navigator, ListServices services, ListHost &host, SaveStripView &saveStrip,
                ListSaving &saving)
        : m_navigator(navigator), m_list(navigator.list()), m_services(std::move(services)), m_host(host),
          m_saveStrip(saveStrip), m_saving(saving)
    {
    }

    static constexpr int MaxDropItems = 365;

    // Rebuilds the list from the files matching pattern (a bare pattern searches the
    // program's folder), through sub-folders when asked, in name order, and shows the
    // first, which becomes current. Returns whether anything was found; when nothing was,
    // the list stays as it was and the window only fits its picture.
    bool loadImages(const QString &pattern, bool includeSubFolders);
    // The plain files matching one folder pattern, one full path and CR LF each.
    QString listFiles(const QString &pattern, qint32 &count);

    // Rebuilds the list from text, or from the file when text is empty; shows entry 0.
    // An empty text leaves the list alone. A one-time list file is deleted after loading.
    void loadPlayList(const QString &file, const QString &text = QString());

    // "." pastes the copy file; an empty text pastes the clipboard. A single picture
    // (".jpg", ".gif", ".png") is appended and shown; several lines or a web address go to
    // loadPastedList; anything else is ignored. Pasting "." puts the copy file's
    // text into text.
    void paste(const QString &text) override;
    // Appends every line that, expanded, is a web address or an existing file; shows the last.
    void loadPastedList(const QString &text);

    // The files of a Send To line (one a line) become the list, and the first is shown; no
    // file the list can take leaves it as it was.
    void loadSendToList(const QString &files);

    // Writes the current entry's source to the copy file.
    void copyCurrentToShare() override;
    // The copy file's text without line breaks; empty when there is none.
    QString copyFileText();
    QString copyFilePath() const;

    // The names of a Send To argument line (quoted when they hold blanks), CR LF separated;
    // empty when the whole text names one existing file.
    static QString sendToFileList(const QString &text);

    // Files and folders dropped on the window (local paths) and the bitmap the drag offered.
    // At most 365 items; a folder gives the ".jpg" files directly inside it; the last
    // file dropped is shown.
    void dropFiles(const QStringList &paths, const QImage &bitmap = QImage());
    // Appends one dropped file and makes it current; item n of count is shown when it is the last.
    void dropFile(const QString &name, int n, int count);
    // The effect to show while something is dragged over the picture.
    static Qt::DropAction dropAction(bool offersBitmap, Qt::DropActions offered);

    // Opens the save strip with a proposed name (lists of two entries or more).
    void openSaveStrip() override;

signals:
    // Files or folders were dropped on the window: the drag text over the picture no
    // longer applies.
    void filesDropped();
    // A bitmap was dropped on the window: it becomes the picture on show.
    void bitmapDropped(const QImage &bitmap);

private:
    QString patternFolder(const QString &pattern) const;
    // The first 'most' matching paths in name order (all of them when most is negative).
    QStringList folderMatches(const QString &folder, const QString &namePattern, qsizetype most = -1) const;
    QStringList treeMatches(const QString &folder, const QString &namePattern) const;
    bool full() const { return m_list.lastIndex >= ContentList::MaxLastIndex; }

    Navigator &m_navigator;
    const ContentList &m_list;
    ListServices m_services;
    ListHost &m_host;
    SaveStripView &m_saveStrip;
    ListSaving &m_saving;
};
