/*
 * Turns an address, a clipboard text or a local HTML file into a JPEG in the content folder.
 * snapshot validates the address, guards against overlapping runs with m_busy, and asks render for
 * the picture. render uses one of three routes: the HTML-file route through SnapshotComponent, the
 * external snapshot tool run by runTool, or the component's URL route. After a successful render,
 * snapshot copies the picture to the latest copy and the day archive, and records it in the
 * content store. A failure goes to logError as a single line, and finished is emitted after every
 * render attempt.
 */
#include "snapshot/PageSnapshots.h"

#include "base/FileHelpers.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "config/StartupFacts.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "snapshot/BoundedProcess.h"
#include "snapshot/SnapshotComponent.h"
#include "snapshot/SnapshotLog.h"
#include "snapshot/SnapshotNames.h"
#include "snapshot/ToolRenderer.h"
#include "web/OfflineStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUrl>

namespace {
constexpr int DefaultWidth = 1024;
constexpr int DefaultHeight = 768;
// The tool's own page time-out (its "/timeout").
constexpr int ToolPageTimeoutMs = 15000;
// A copy is read whole; a snapshot is far below this.
constexpr qint64 MaxCopyBytes = 256ll * 1024 * 1024;

// The page is rendered from a copy of its text, so its relative pictures and styles are
// found through a base address of the file's own folder, unless the page names its own.
// The base goes after a doctype, which must stay first or the page lays out differently.
QString withBaseFolder(QString html, const QString &htmlPath)
{
    // Any "<base" anywhere in the text, in any letter case, counts as the page naming its own
    // base.
    if (html.contains(QLatin1String("<base"), Qt::CaseInsensitive))
        return html;
    const QString folder = QUrl::fromLocalFile(QFileInfo(htmlPath).absolutePath() + u'/').toString(QUrl::FullyEncoded);
    const QString base = QLatin1String("<base href=\"") + folder.toHtmlEscaped() + QLatin1String("\">");
    qsizetype at = 0;
    while (at < html.size() && (html[at].isSpace() || html[at] == QChar(0xFEFF)))
        ++at;
    if (html.mid(at, 9).compare(QLatin1String("<!doctype"), Qt::CaseInsensitive) == 0) {
        const qsizetype end = html.indexOf(u'>', at);
        at = end < 0 ? html.size() : end + 1;
    }
    return html.insert(at, base);
}

bool isHtmlFile(const QString &address)
{
    const QString extension = FileHelpers::fileExtension(address).toLower();
    return !FileHelpers::isUrl(address) && FileHelpers::fileFound(address)
        && (extension == QLatin1String(".html") || extension == QLatin1String(".htm"));
}

// Copies without ever leaving a half-written target; false when nothing was copied.
bool replaceWithCopy(const QString &from, const QString &to)
{
    // Copying a file onto itself is treated as done, without reading anything.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly) || source.size() > MaxCopyBytes)
        return false;
    // AtomicFile::write returning 0 is taken as success.
    return AtomicFile::write(to, source.readAll()) == 0;
}
} // namespace

PageSnapshots::PageSnapshots(SnapshotServices services, SnapshotHost &host, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_host(host)
{
}

void PageSnapshots::takeStartOptions()
{
    // The configured quality is taken as is; 0 lets the first URL snapshot choose 75 or 80.
    m_jpegQuality = m_services.facts.jpegQuality;
}

QString PageSnapshots::toolPath() const
{
    return snapshotToolPath(m_services.programFolder);
}

QStringList PageSnapshots::toolArguments(int widthPx, int heightPx, const QString &outputPath, const QString &address)
{
    return {QStringLiteral("/bxwidth"), QString::number(widthPx), QStringLiteral("/bxheight"),
            QString::number(heightPx), QStringLiteral("/quality"),  QStringLiteral("80"),
            QStringLiteral("/width"),   QStringLiteral("1024"),     QStringLiteral("/height"),
            QStringLiteral("768"),      QStringLiteral("/timeout"), QStringLiteral("=15"),
            QStringLiteral("/waitimg"), QStringLiteral(".07"),      QStringLiteral("/out"),
            outputPath,                 QStringLiteral("/url"),     address};
}

void PageSnapshots::logError(const QString &subject, const Failure &failure)
{
    SnapshotLog::append(m_services.facts.contentFolder,
                        SnapshotLog::line(m_services.facts.computerName, m_services.clock.now(), subject,
                                          failure.number, failure.description));
}

bool PageSnapshots::reflectUrl(const QString &address, bool silent, const QString &suffix, int heightPx,
                               int widthPx, bool useFirefox)
{
    return snapshot(address, silent, suffix, heightPx, widthPx, useFirefox);
}

bool PageSnapshots::reflectUrlList(const QString &listFile, bool silent, const QString &suffix, int heightPx,
                                   int widthPx, bool useFirefox)
{
    QFile file(listFile);
    // Making the content folder first lets the error log line be written even when the list is the
    // problem.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > FileHelpers::MaxTextFileBytes) {
        QDir().mkpath(m_services.facts.contentFolder);
        logError(listFile, {int(SnapshotError::BadInput), QLatin1String("Cannot read the list: ")
                                                              + (file.isOpen() ? QStringLiteral("too large")
                                                                               : file.errorString())});
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    file.close();
    // Lines are taken as they are, not trimmed; blank ones, and ones that are neither an address
    // nor an existing file, are rejected by snapshot. The result is true once the list was read,
    // however many pages failed.
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        snapshot(line, silent, suffix, heightPx, widthPx, useFirefox);
        // Keys and timers may run between two pages.
        QCoreApplication::processEvents();
    }
    return true;
}

bool PageSnapshots::snapshot(QString address, bool silent, const QString &suffix, int heightPx, int widthPx,
                             bool useFirefox)
{
    // One page at a time: a key pressed while a list runs waits for its turn.
    if (m_busy)
        return false;
    // Not silent means the clipboard text replaces whatever address was passed in.
    if (!silent)
        address = m_host.clipboardText();
    address = address.trimmed();
    if (address.isEmpty() || !(FileHelpers::isUrl(address) || FileHelpers::fileFound(address)))
        return false;
    // m_busy is restored on every return below, including the failure paths.
    QScopedValueRollback busy(m_busy, true);

    const QString contentFolder = m_services.facts.contentFolder;
    QDir().mkpath(contentFolder);
    const QString cleaned = SnapshotNames::cleanAddress(address);
    QString outputPath =
        SnapshotNames::outputPath(contentFolder, cleaned, suffix.isEmpty() ? QString() : u'_' + suffix, false);

    Failure failure;
    QString written;
    // render may move outputPath into the "FullPage" subfolder, and the copies below use the
    // updated path.
    const bool rendered = render(address, silent, widthPx, heightPx, useFirefox, outputPath, failure, written);
    emit finished();
    if (!rendered) {
        logError(cleaned, failure);
        return false;
    }

    // From here on each step that fails is passed over.
    if (written != outputPath)
        replaceWithCopy(written, outputPath);
    replaceWithCopy(written, SnapshotNames::latestCopyPath(outputPath, m_services.facts.computerName));
    const QString archive = SnapshotNames::dayArchiveFolder(outputPath, m_services.clock.now().date());
    // The archive folder is the main application's: only the day's folder is made here.
    if (QDir(FileHelpers::filePathOnly(archive)).exists() && QDir().mkpath(archive))
        replaceWithCopy(written, archive + u'/' + FileHelpers::fileNameOnly(outputPath));
    m_services.store.storeContentKey(contentFolder, outputPath);
    return true;
}

bool PageSnapshots::render(const QString &address, bool silent, int widthPx, int heightPx, bool useFirefox,
                           QString &outputPath, Failure &failure, QString &written)
{
    SnapshotComponent component(m_services.renderers);
    connect(&component, &SnapshotComponent::progress, this, &PageSnapshots::progress);
    auto failed = [&] {
        failure = {component.errorNumber(), component.errorDescription()};
        return false;
    };

    // A local .html or .htm file skips the size defaults and the tool. Its text is rendered with a
    // base address added, at a fixed quality of 95.
    if (isHtmlFile(address)) {
        // The picture goes beside the file; the content folder gets its copy afterwards.
        const QString path = QFileInfo(address).absoluteFilePath();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > FileHelpers::MaxTextFileBytes) {
            failure = {int(SnapshotError::BadInput), QLatin1String("Cannot read ") + path};
            return false;
        }
        component.setJpegQuality(95);
        component.setDelayTime(5000);
        written = SnapshotNames::besideHtmlPath(path);
        return component.snapHtmlString(withBaseFolder(QString::fromUtf8(file.readAll()), path), written)
            || failed();
    }

    if (widthPx == 0)
        widthPx = DefaultWidth;
    if (heightPx == 0)
        heightPx = DefaultHeight;

    // When the snapshot tool is used, the sizes go to it as they are, negative ones included, and
    // the path is never moved into "FullPage".
    if (m_services.facts.useSnapshotTool) {
        written = outputPath;
        return runTool(address, widthPx, heightPx, outputPath, failure);
    }

    // Only both sizes below 0 mean a full page. A mix such as -1 and 600 gets neither a full page
    // nor a clip.
    const bool fullPage = widthPx < 0 && heightPx < 0;
    if (fullPage) {
        outputPath = FileHelpers::filePathOnly(outputPath) + QLatin1String("/FullPage/")
            + FileHelpers::fileNameOnly(outputPath);
        QDir().mkpath(FileHelpers::filePathOnly(outputPath));
    }
    written = outputPath;
    component.setSnapDimension(DefaultWidth, DefaultHeight);
    component.setDelayTime(10000);
    if (useFirefox)
        component.setRenderEngine(1);
    component.setFullPage(fullPage);
    // The clip is known before the page is loaded, so the browser window can hold all of it.
    if (widthPx >= 0 && heightPx >= 0)
        component.setClipRect(0, 0, widthPx, heightPx);
    if (!component.snapUrl(address, QStringLiteral("*")))
        return failed();
    if (!silent) {
        const QImage picture = component.bitmap();
        if (picture.isNull()) {
            failure = {int(SnapshotError::NoPicture), QStringLiteral("The snapshot gave no picture to show")};
            return false;
        }
        m_host.showSnapshot(picture, outputPath);
    }
    // Set only once, on the first URL snapshot, so later full-page snapshots keep the quality
    // chosen then.
    if (m_jpegQuality == 0)
        m_jpegQuality = fullPage ? 75 : 80;
    component.setJpegQuality(m_jpegQuality);
    return component.saveImage(outputPath) || failed();
}

bool PageSnapshots::runTool(const QString &address, int widthPx, int heightPx, const QString &outputPath,
                            Failure &failure)
{
    const QString tool = toolPath();
    if (!QFileInfo(tool).isExecutable()) {
        failure = {int(SnapshotError::StartFailed), QLatin1String("The snapshot tool is not installed: ") + tool};
        return false;
    }
    // Example: with the environment time-out at 5000, the limit is 5000 + 15000 = 20000 ms, and at
    // most 15000 + 15000 otherwise.
    const int limit = qMin(ToolPageTimeoutMs, SnapshotLimits::pageTimeoutMs()) + SnapshotLimits::ToolAllowanceMs;
    // The tool writes its picture whole or not at all; waiting for it to end (instead of a
    // fixed pause) means the copies never take a picture still being written.
    const BoundedRun run = runBounded(tool, toolArguments(widthPx, heightPx, outputPath, address),
                                      QProcessEnvironment::systemEnvironment(), limit,
                                      [this, limit](int elapsedMs) { emit progress(elapsedMs, limit); });
    if (run.outcome == BoundedRun::Finished && run.exitCode == 0 && QFileInfo::exists(outputPath))
        return true;
    // The last non-blank output line is taken as the tool's own reason.
    const QString said = run.output.trimmed().split(u'\n').constLast().trimmed();
    switch (run.outcome) {
    case BoundedRun::FailedToStart:
        failure = {int(SnapshotError::StartFailed), QLatin1String("Cannot start ") + tool};
        break;
    case BoundedRun::TimedOut:
        failure = {int(SnapshotError::TimedOut), QStringLiteral("The snapshot tool did not finish within %1 seconds")
                                                     .arg(limit / 1000)};
        break;
    default:
        // Exit codes 1 to 9 are logged as the failure number itself; any other code, or a missing
        // picture after exit code 0, is logged as StartFailed.
        failure = {run.exitCode > 0 && run.exitCode < 10 ? run.exitCode : int(SnapshotError::StartFailed),
                   said.isEmpty() ? QStringLiteral("The snapshot tool failed") : said};
        break;
    }
    return false;
}
