/*
 * Runs the snapshot tool as a bounded child process for one page: preparePage gives it a temporary
 * folder and address, arguments builds its command line, runBounded waits for it, and the outcome,
 * exit code and last output line become the RenderResult. On success the picture the tool wrote is
 * loaded.
 */
#include "snapshot/ToolRenderer.h"

#include "config/ProductPaths.h"
#include "snapshot/BoundedProcess.h"

#include <QFileInfo>

QString snapshotToolPath(const QString &programFolder)
{
    // The copy beside the program wins when it is executable; the product-folder path is returned
    // unchecked, and render tests it before use.
    const QString beside = programFolder + QLatin1String("/webshotcmd");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return ProductPaths::productFolder() + QLatin1String("/apputils/webshot/webshotcmd");
}

ToolRenderer::ToolRenderer(QString toolPath) : m_tool(std::move(toolPath)) {}

QStringList ToolRenderer::arguments(const RenderRequest &request, const QString &address, const QString &outputPath)
{
    // Both window sides below 0 ask the tool for the whole page.
    const QSize window = request.fullPage ? QSize(-1, -1) : request.viewport;
    // The tool takes seconds: the timeout is rounded up, 1500 ms giving "2", and the settle time
    // keeps milliseconds, 250 giving "0.250".
    return {QStringLiteral("/engine"),  QStringLiteral("0"),
            QStringLiteral("/bxwidth"), QString::number(window.width()),
            QStringLiteral("/bxheight"), QString::number(window.height()),
            QStringLiteral("/timeout"), QString::number((request.timeoutMs + 999) / 1000),
            QStringLiteral("/waitimg"), QString::number(request.settleMs / 1000.0, 'f', 3),
            QStringLiteral("/out"),     outputPath,
            QStringLiteral("/url"),     address};
}

RenderResult ToolRenderer::render(const RenderRequest &request, const std::function<void(int elapsedMs)> &progress)
{
    if (!QFileInfo(m_tool).isExecutable())
        return RenderResult::failure(SnapshotError::NoRenderer,
                                     QLatin1String("The snapshot tool is not installed: ") + m_tool);
    // work is kept to the end of render, so the page written into its folder lasts through the
    // run.
    PageWork work;
    if (std::optional<RenderResult> failed = preparePage(request, work))
        return *failed;
    const QString shot = work.shot();
    // The process gets ToolAllowanceMs more than the page timeout handed to the tool.
    const BoundedRun run = runBounded(m_tool, arguments(request, work.address, shot),
                                      QProcessEnvironment::systemEnvironment(),
                                      request.timeoutMs + SnapshotLimits::ToolAllowanceMs, progress);
    // The description is the last output line without the tool's prefix: "...\nwebshotcmd: No
    // page" gives "No page".
    const QString said = run.output.trimmed().split(u'\n').constLast().trimmed().remove(QLatin1String("webshotcmd: "));
    switch (run.outcome) {
    case BoundedRun::FailedToStart:
        return RenderResult::failure(SnapshotError::StartFailed, QLatin1String("Cannot start ") + m_tool);
    case BoundedRun::TimedOut:
        return RenderResult::failure(SnapshotError::TimedOut,
                                     QStringLiteral("The page did not finish within %1 seconds")
                                         .arg((request.timeoutMs + 999) / 1000));
    case BoundedRun::Crashed:
        return RenderResult::failure(SnapshotError::StartFailed, QStringLiteral("The snapshot tool crashed"));
    case BoundedRun::Finished:
        break;
    }
    if (run.exitCode != 0) {
        // The tool ends with the snapshot's error number.
        const bool known = run.exitCode > int(SnapshotError::None) && run.exitCode <= int(SnapshotError::BadInput);
        return RenderResult::failure(known ? SnapshotError(run.exitCode) : SnapshotError::StartFailed,
                                     said.isEmpty() ? QStringLiteral("The snapshot tool failed") : said);
    }
    QImage image(shot);
    if (image.isNull())
        return RenderResult::failure(SnapshotError::NoPicture, QStringLiteral("The snapshot tool wrote no picture"));
    return {image, SnapshotError::None, QString()};
}
