#include "web/OnlineUpdate.h"

#include "web/WebLog.h"

#include "config/MeetingPoints.h"
#include "platform/ProcessLauncher.h"
#include "web/WebClient.h"

#include <QCryptographicHash>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
// What the files are called where they land: the program under its own name, the
// updater under the product family's name.
const QString UpdaterName = QStringLiteral("Lumenfold");
const QString DigestSuffix = QStringLiteral(".sha256");

QString siteFileName(const QString &sitePath)
{
    return sitePath.mid(sitePath.lastIndexOf(u'/') + 1);
}
} // namespace

QString OnlineUpdate::updaterArgument(const Request &request, const QString &onlineVersion)
{
    return request.programFolder + u'/' + request.exeName + QLatin1String("|Korva Dovodi ") + request.currentVersion
           + QLatin1String(" to latest version ") + onlineVersion;
}

std::optional<QByteArray> OnlineUpdate::publishedDigest(const QString &sums, const QString &fileName)
{
    const QStringList lines = sums.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // "HEX" then a blank, then " " (text mode) or "*" (binary mode) right before the name.
        if (line.size() < 66 || line.at(64) != u' ')
            continue;
        const QChar mode = line.at(65);
        if ((mode != u' ' && mode != u'*') || line.mid(66) != fileName)
            continue;
        const QString hex = line.left(64);
        const bool allHex = std::all_of(hex.cbegin(), hex.cend(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f');
        });
        if (!allHex)
            return std::nullopt;
        return QByteArray::fromHex(hex.toLatin1());
    }
    return std::nullopt;
}

std::optional<QByteArray> OnlineUpdate::fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

bool OnlineUpdate::fetchVerified(const QString &sitePath, const QString &to)
{
    const QString address = m_siteBaseUrl + sitePath;
    const QString sums = m_web.fetchText(address + DigestSuffix);
    const std::optional<QByteArray> published = publishedDigest(sums, siteFileName(sitePath));
    if (!published) {
        qCInfo(webLog).noquote() << "update: no usable digest for" << sitePath;
        return false;
    }
    if (!m_web.downloadToFile(address, to)) {
        qCInfo(webLog).noquote() << "update: cannot download" << sitePath;
        return false;
    }
    const std::optional<QByteArray> actual = fileDigest(to);
    if (!actual || *actual != *published) {
        qCInfo(webLog).noquote() << "update:" << sitePath << "does not match its published digest";
        return false;
    }
    return true;
}

OnlineUpdate::Outcome OnlineUpdate::run(const Request &request)
{
    m_siteBaseUrl = request.siteBaseUrl;
    const QString onlineVersion = m_web.fetchText(m_siteBaseUrl + QLatin1String(WebPath::UpdateVersion));

    // A folder of our own: no other user of the temporary folder can put a file of theirs
    // where the updater is started from, or swap one in after it was checked.
    QTemporaryDir folder(request.tempPath + QLatin1String("korvacm-update-XXXXXX"));
    if (!folder.isValid()) {
        qCInfo(webLog).noquote() << "update: cannot make a folder in" << request.tempPath;
        return Outcome::Unavailable;
    }
    const QString program = folder.filePath(request.exeName);
    const QString updater = folder.filePath(UpdaterName);
    if (!fetchVerified(QLatin1String(WebPath::UpdateProgram), program)
        || !fetchVerified(QLatin1String(WebPath::Updater), updater))
        return Outcome::Unavailable; // the folder goes with everything in it

    const auto ownerRun = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QFile::setPermissions(program, ownerRun) || !QFile::setPermissions(updater, ownerRun))
        return Outcome::Unavailable;
    if (!m_launcher.start(updater, {updaterArgument(request, onlineVersion)}, WindowStyle::NormalFocus)) {
        qCInfo(webLog).noquote() << "update: the updater did not start";
        return Outcome::Unavailable;
    }
    // The updater takes the new program from beside itself once this program has ended.
    folder.setAutoRemove(false);
    return Outcome::Started;
}
