// Playlists, pasted text, the copy file and the Send To file list.
#include "base/FileHelpers.h"
#include "content/ContentLog.h"
#include "content/ListSources.h"
#include "sysinfo/SystemInfo.h"
#include "config/MeetingPoints.h"
#include "content/ListText.h"
#include "content/OwnFile.h"
#include "base/EventPump.h"

#include <QFile>

using namespace FileHelpers;

void ListSources::loadPlayList(const QString &file, const QString &text)
{
    const QString whole = text.isEmpty() ? loadFromFile(file) : text;
    if (whole.isEmpty()) {
        qCInfo(contentLog).noquote() << "the playlist" << file << "is empty or cannot be read";
        return;
    }
    QStringList lines = splitLines(whole);
    // The saver ends every line with a line break, so the part after the last one is empty.
    if (lines.size() > 1 && trimSpaces(lines.last()).isEmpty())
        lines.removeLast();
    m_navigator.loadLines(lines);
    // Current before showing, so the picture's size is recorded on the entry it belongs to.
    m_navigator.setCurrentIndex(0);
    m_navigator.showCurrent();
    if (!file.isEmpty() && fileNameOnly(file).startsWith(QLatin1String(LocalFile::ReflectionListPrefix)))
        QFile::remove(file);
}

void ListSources::paste(const QString &text)
{
    const QString given = text == QLatin1String(".") ? copyFileText() : text;
    const QString work = given.isEmpty() ? m_host.clipboardText() : given;
    // A file's name may hold a line feed: a text that names one existing file is that file.
    const bool severalLines = work.contains(QLatin1String("\r\n")) || (hasLineBreak(work) && !fileFound(work));
    const bool single = !severalLines && (isUrl(work) || fileFound(work));
    const QString ending = work.right(4).toLower();
    if (single && (ending == QLatin1String(".jpg") || ending == QLatin1String(".gif")
                   || ending == QLatin1String(".png"))) {
        if (!m_navigator.append(work))
            return;
        m_navigator.setCurrentIndex(m_list.lastIndex);
        m_navigator.showCurrent();
    } else if (severalLines || isUrl(work)) {
        loadPastedList(work);
    }
}

void ListSources::loadSendToList(const QString &files)
{
    m_navigator.startAppends();
    paste(files);
    m_navigator.endAppends();
    m_navigator.showFirst();
}

void ListSources::loadPastedList(const QString &text)
{
    EventPump pump;
    bool added = false;
    for (const QString &given : splitLines(text)) {
        pump.tick();
        if (full())
            break;
        const std::optional<QString> filled = m_host.fillVariables(given);
        if (!filled)
            continue;
        const QString &line = *filled;
        if (line.isEmpty() || !(isUrl(line) || fileFound(line)))
            continue;
        added = m_navigator.append(line) || added;
        m_navigator.setCurrentIndex(m_list.lastIndex);
    }
    // Nothing valid: the picture on show stays in step with the current entry.
    if (!added)
        return;
    m_navigator.setCurrentIndex(m_list.lastIndex);
    m_navigator.showCurrent();
}

QString ListSources::copyFilePath() const
{
    const QString temp = m_services.system.tempPath();
    return temp.isEmpty() ? QString() : joinPath(temp, QLatin1String(LocalFile::CopyFile));
}

void ListSources::copyCurrentToShare()
{
    const QString path = copyFilePath();
    if (!path.isEmpty() && !writeOwnFile(path, (m_list.current().source + QLatin1String("\r\n")).toUtf8()))
        qCInfo(contentLog).noquote() << "cannot write the copy file" << path;
}

QString ListSources::copyFileText()
{
    const QString path = copyFilePath();
    if (!isOwnFile(path))
        return QString();
    QString text = loadFromFile(path);
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

QString ListSources::sendToFileList(const QString &text)
{
    if (fileExists(text))
        return QString();
    QStringList names;
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (text[pos] == u'"') {
            const qsizetype close = text.indexOf(u'"', pos + 1);
            if (close < 0)
                break; // an unclosed quote ends the list with what was read
            names << text.mid(pos + 1, close - pos - 1);
            pos = close + 2;
        } else {
            qsizetype space = text.indexOf(u' ', pos);
            if (space < 0)
                space = text.size();
            names << text.mid(pos, space - pos);
            pos = space + 1;
        }
    }
    return names.join(QLatin1String("\r\n"));
}
