/*
 * Puts pictures into folders under the shared folder and keeps an index of stored snapshots.
 * keepOfflineCopy and fileLocalContent resolve keyword folders through keywordFolder and fetch
 * addresses through the WebClient's downloadToFile, while fileOne copies local files itself and
 * picks free names with unusedName. storeContentKey writes the key from contentKey into an ini
 * file first and appends a tab-separated log line only when that succeeded. The share is read from
 * the settings at each call.
 */
#include "web/OfflineStore.h"

#include "base/FileHelpers.h"
#include "base/TextStamps.h"
#include "config/IniFile.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "config/SettingsStore.h"
#include "platform/Clock.h"
#include "sysinfo/SystemInfo.h"
#include "web/Md5.h"
#include "web/VariableHelpers.h"
#include "web/Web2Disk.h"
#include "web/WebClient.h"
#include "web/WebLog.h"

#include <QFile>
#include <QFileInfo>

using namespace FileHelpers;

namespace {
constexpr char ContentSection[] = "Content.Web";
} // namespace

OfflineStore::OfflineStore(const SettingsStore &settings, const SystemInfo &system, const Clock &clock,
                           WebClient &web)
    : m_settings(settings), m_system(system), m_clock(clock), m_web(web)
{
}

QString OfflineStore::keywordFolder(const QString &share, const QString &keyword)
{
    if (share.isEmpty())
        return {};
    if (keyword.isEmpty())
        return share;
    // Example: share /s with keyword "a/b" gives /s/a/b, while "a/../b" gives "" even though it
    // would end inside the share.
    for (const QString &part : keyword.split(u'/'))
        if (part == QLatin1String(".."))
            return {};
    if (keyword.contains(QChar(0)))
        return {};
    return share + u'/' + keyword;
}

QString OfflineStore::unusedName(const QString &path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString stem = info.path() + u'/' + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // The counter starts at 2 and runs until a free name turns up; only the last extension moves,
    // so x.tar.gz becomes x.tar_2.gz.
    for (int n = 2;; ++n) {
        const QString candidate = stem + u'_' + QString::number(n) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString OfflineStore::keepOfflineCopy(const QString &address, const QString &feedKeyword)
{
    const QString share = ProductPaths::share(m_settings);
    if (share.isEmpty() || address.isEmpty())
        return {};
    const QString offline = share + u'/' + QLatin1String(ShareFile::OfflineFolder);
    if (!folderExists(offline))
        makeFolderPath(offline);
    // The name is the address's last part; one that names no file is not stored.
    const QString name = fileNameOnly(address);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // The check looks in "_offline" even when a keyword folder is the target, so a picture kept
    // there once is not fetched into a keyword folder.
    if (fileFound(offline + u'/' + name))
        return {};
    QString target = offline + u'/' + name;
    if (!feedKeyword.isEmpty()) {
        const QString folder = keywordFolder(share, feedKeyword);
        if (folder.isEmpty())
            return {};
        makeFolderPath(folder);
        target = folder + u'/' + name;
    }
    if (!m_web.downloadToFile(address, target)) {
        qCInfo(webLog).noquote() << "no offline copy of a picture:" << name;
        return {};
    }
    return target;
}

QStringList OfflineStore::fileLocalContent(const QString &keyword, const QStringList &sources)
{
    QStringList written;
    const QString folder = keywordFolder(ProductPaths::share(m_settings), keyword);
    if (folder.isEmpty())
        return written;
    for (const QString &source : sources) {
        makeFolderPath(folder);
        QString file;
        // The stamp is read per source, so sources filed in the same second share it and
        // unusedName separates them; an empty source list makes no folder.
        if (fileOne(folder, source, timeStamp(m_clock), file))
            written << file;
    }
    return written;
}

bool OfflineStore::fileOne(const QString &folder, const QString &source, const QString &stamp, QString &written)
{
    const QString computer = m_system.computerName();
    // Two entries filed in the same second would get the same name: the later one takes the
    // next free name instead of replacing the first.
    const QString stamped = folder + u'/' + computer + u'_' + stamp + QLatin1String(".jpg");
    if (isUrl(source)) {
        written = unusedName(stamped);
        return m_web.downloadToFile(source, written);
    }
    if (!fileFound(source))
        return false;
    // A source whose path holds this computer's name gets a fresh stamped name rather than its own
    // stem.
    if (source.contains(computer)) {
        written = unusedName(stamped);
    } else {
        QString stem = fileNameOnly(source, true);
        // Every "KPic_" is removed from the stem, and the copy always ends in .jpg whatever the
        // source's extension.
        stem.remove(QLatin1String("KPic_"));
        written = folder + u'/' + stem + QLatin1String(".jpg");
        // Filing the file again replaces its earlier copy, as a copy does.
        if (QFileInfo(written).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
            return true;
        // QFile::copy does not overwrite an existing file, so the old copy goes first; the
        // canonical check above keeps this from removing the source itself.
        QFile::remove(written);
    }
    if (!QFile::copy(source, written)) {
        qCInfo(webLog).noquote() << "cannot file" << fileNameOnly(source) << "into" << folder;
        return false;
    }
    return true;
}

QString OfflineStore::contentKey(const QString &file)
{
    // Lower-casing first makes Page.HTM and page.htm share a key; only the last extension is
    // dropped, so my.page.htm hashes "my.page".
    return md5Hex(QFileInfo(file).completeBaseName().toLower());
}

bool OfflineStore::storeContentKey(const QString &contentFolder, const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return false;
    const QString key = contentKey(file);
    const QString fileTime = displayDateTime(info.lastModified());
    IniFile ini;
    ini.setFileName(contentFolder + u'/' + QLatin1String(LocalFile::KeywordStoreIni));
    // The index holds one value per key, the file's modification time, so storing a snapshot of
    // the same name again writes that key again.
    if (!ini.writeValue(QLatin1String(ContentSection), key, fileTime)) {
        qCInfo(webLog).noquote() << "cannot write the content index:" << ini.errorString();
        return false;
    }
    const QStringList fields{displayDateTime(m_clock.now()), m_system.computerName(), key, fileTime,
                             QString::number(info.size() / 1024)};
    logToFile(contentFolder + u'/' + QLatin1String(LocalFile::KeywordStoreList), fields.join(u'\t'), false);
    return true;
}
