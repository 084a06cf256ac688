/*
 * Renders a page by running headless chromium as a bounded child process and reading back the
 * screenshot it writes. render checks that a program exists, prepares a private work folder, and
 * points HOME and the XDG folders into it. It then builds the command line with arguments and runs
 * it through runBounded. The outcome is turned into a RenderResult in a fixed order: process
 * outcome, load failure reported in the output, exit code, readable picture, and for full pages
 * the bottom trim.
 */
#include "snapshot/ChromiumRenderer.h"

#include "snapshot/BoundedProcess.h"

#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

namespace {
// Time for the browser to write its picture and end after the page is in.
constexpr int ShutdownAllowanceMs = 5000;
} // namespace

// If chromium is not on the search path, the program stays empty and render returns NoRenderer.
ChromiumRenderer::ChromiumRenderer(QString program) : m_program(std::move(program))
{
    if (m_program.isEmpty())
        m_program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

QStringList ChromiumRenderer::arguments(const RenderRequest &request, const QString &address,
                                        const QString &profileFolder, const QString &shotFile, bool asRoot)
{
    // A full page opens a window as tall as the height limit and is trimmed later. For example, a
    // 1024 by 768 viewport becomes "--window-size=1024,8192".
    const QSize window(request.viewport.width(),
                       request.fullPage ? SnapshotLimits::MaxSide : request.viewport.height());
    QStringList args{QStringLiteral("--headless"),
                     QStringLiteral("--disable-gpu"),
                     QStringLiteral("--hide-scrollbars"),
                     QStringLiteral("--mute-audio"),
                     QStringLiteral("--no-first-run"),
                     QStringLiteral("--no-default-browser-check"),
                     QStringLiteral("--disable-extensions"),
                     QStringLiteral("--disable-sync"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-dev-shm-usage"),
                     QLatin1String("--user-data-dir=") + profileFolder,
                     QLatin1String("--screenshot=") + shotFile,
                     QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height())};
    // Virtual time runs on only while no request is pending, so the picture is taken once the
    // page has loaded and settled, after at most this much of the page's own time; a
    // request that never ends holds it until the time-out.
    if (request.settleMs > 0)
        args << QStringLiteral("--virtual-time-budget=%1").arg(request.settleMs);
    // The sandbox flag is only added when the effective user is root.
    if (asRoot)
        args << QStringLiteral("--no-sandbox");
    // The page comes last, after "--", so an address can never be read as an option.
    args << QStringLiteral("--") << address;
    return args;
}

QString ChromiumRenderer::loadFailure(const QString &output)
{
    // Captures the rest of the line after "Page load failed:". A match with nothing after it still
    // counts as a failure, with a generic text.
    static const QRegularExpression failed(QStringLiteral("Page load failed: *([^\\r\\n]*)"));
    const QRegularExpressionMatch m = failed.match(output);
    if (m.hasMatch())
        return m.captured(1).trimmed().isEmpty() ? QStringLiteral("Page load failed") : m.captured(1).trimmed();
    if (output.contains(QLatin1String("Page load timed out")))
        return QStringLiteral("Page load timed out");
    return {};
}

QImage ChromiumRenderer::trimBelowPage(const QImage &rendering)
{
    // Converted to RGB32 so every row holds exactly width times 4 bytes of pixels, and rows can be
    // compared byte for byte.
    const QImage image = rendering.convertToFormat(QImage::Format_RGB32);
    const int h = image.height();
    if (h == 0)
        return {};
    const auto bytes = qsizetype(image.width()) * 4;
    const uchar *bottom = image.constScanLine(h - 1);
    int last = h - 1;
    // Walks upward while each row equals the bottom row. Example: for a height of 8192 where rows
    // 3000 to 8191 are all the same blank colour, last ends at 3000, and the copy keeps rows 0 to
    // 2999.
    while (last > 0 && std::equal(bottom, bottom + bytes, image.constScanLine(last - 1)))
        --last;
    // The row above the bottom already differs, so the page reached the window's bottom edge and
    // its true height is unknown.
    if (last == h - 1)
        return {};
    return image.copy(0, 0, image.width(), last);
}

RenderResult ChromiumRenderer::render(const RenderRequest &request,
                                      const std::function<void(int elapsedMs)> &progress)
{
    if (m_program.isEmpty())
        return RenderResult::failure(SnapshotError::NoRenderer,
                                     QStringLiteral("No page renderer: the chromium browser is not installed"));
    PageWork work;
    if (std::optional<RenderResult> failed = preparePage(request, work))
        return *failed;
    const QString shot = work.shot();
    // The browser's files stay inside the private folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), work.folder.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.folder.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), work.folder.filePath(QStringLiteral("cache")));
    const QStringList args = arguments(request, work.address, work.folder.filePath(QStringLiteral("profile")), shot,
                                       ::geteuid() == 0);
    // The browser gets the page time-out plus 5 seconds to write its picture and exit. The message
    // below reports only the page time-out, rounded up to whole seconds: 1500 ms becomes 2.
    const BoundedRun run = runBounded(m_program, args, env, request.timeoutMs + ShutdownAllowanceMs, progress);

    switch (run.outcome) {
    case BoundedRun::FailedToStart:
        return RenderResult::failure(SnapshotError::StartFailed, QLatin1String("Cannot start ") + m_program);
    case BoundedRun::TimedOut:
        return RenderResult::failure(SnapshotError::TimedOut,
                                     QStringLiteral("The page did not finish within %1 seconds")
                                         .arg((request.timeoutMs + 999) / 1000));
    case BoundedRun::Crashed:
        return RenderResult::failure(SnapshotError::StartFailed, QStringLiteral("The browser crashed"));
    case BoundedRun::Finished:
        break;
    }
    // Load failures are looked for before the exit code, so a failed address is reported as
    // LoadFailed whatever code the browser ended with.
    const QString failure = loadFailure(run.output);
    if (!failure.isEmpty())
        return RenderResult::failure(SnapshotError::LoadFailed, failure);
    if (run.exitCode != 0)
        return RenderResult::failure(SnapshotError::StartFailed,
                                     QStringLiteral("The browser ended with code %1").arg(run.exitCode));
    QImage image(shot);
    if (image.isNull())
        return RenderResult::failure(SnapshotError::NoPicture, QStringLiteral("The browser wrote no picture"));
    if (request.fullPage) {
        image = trimBelowPage(image);
        if (image.isNull())
            return RenderResult::failure(SnapshotError::BeyondLimits,
                                         QStringLiteral("The page is taller than %1 pixels").arg(SnapshotLimits::MaxSide));
    }
    return {image, SnapshotError::None, QString()};
}
