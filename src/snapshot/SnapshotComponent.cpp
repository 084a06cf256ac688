/*
 * Renders one page into a picture and saves it. Setters only store options; snapUrl and
 * snapHtmlString fill a RenderRequest for render, which sizes the window, checks
 * SnapshotLimits::MaxSide, gets the engine's renderer from the factory and keeps its image. bitmap
 * cuts the clip from that image and saveImage writes it. Each failure goes through fail, which
 * records the number and text the accessors return.
 */
#include "snapshot/SnapshotComponent.h"

#include "snapshot/ChromiumRenderer.h"
#include "snapshot/ToolRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QUrl>
#include <QSaveFile>

namespace SnapshotLimits {
// Only a positive whole number in the environment variable counts, and it can shorten the timeout
// but never lengthen it past PageTimeoutMs; a missing, non-numeric, zero or negative value gives
// the default.
int pageTimeoutMs()
{
    bool ok = false;
    const int fromEnv = qEnvironmentVariableIntValue(TimeoutEnv, &ok);
    return ok && fromEnv > 0 ? qMin(fromEnv, PageTimeoutMs) : PageTimeoutMs;
}
} // namespace SnapshotLimits

PageWork::PageWork() : folder(QDir::tempPath() + QLatin1String("/korva-snapshot-XXXXXX")) {}

// Returns nothing when work.address holds what the renderer should load, otherwise the failure to
// hand back. HTML text is written as UTF-8 into page.html in the work folder; a plain path without
// "://" is made absolute, so "docs/a.html" becomes a file URL under the current folder.
std::optional<RenderResult> preparePage(const RenderRequest &request, PageWork &work)
{
    if (!work.folder.isValid())
        return RenderResult::failure(SnapshotError::WriteFailed,
                                     QLatin1String("Cannot make a temporary folder: ") + work.folder.errorString());
    QString &address = work.address;
    address = request.address;
    if (request.pageText) {
        QFile page(work.folder.filePath(QStringLiteral("page.html")));
        if (!page.open(QIODevice::WriteOnly) || page.write(request.html.toUtf8()) < 0)
            return RenderResult::failure(SnapshotError::WriteFailed, QLatin1String("Cannot write the page: ")
                                                                         + page.errorString());
        page.close();
        address = QUrl::fromLocalFile(page.fileName()).toString();
    } else if (!address.contains(QLatin1String("://"))) {
        address = QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath()).toString();
    }
    return std::nullopt;
}

RendererFactory installedRenderers(const QString &programFolder)
{
#ifdef KORVA_TOOL_HAS_WEBENGINE
    const QString tool = snapshotToolPath(programFolder);
    // The tool path is looked up once here and copied into the factory; engine 0 gets the tool,
    // every other number the headless browser.
    return [tool](int engine) -> std::unique_ptr<PageRenderer> {
        if (engine == 0)
            return std::make_unique<ToolRenderer>(tool);
        return std::make_unique<ChromiumRenderer>();
    };
#else
    // Built without Qt WebEngine, the headless browser serves both engines.
    Q_UNUSED(programFolder)
    return [](int) -> std::unique_ptr<PageRenderer> { return std::make_unique<ChromiumRenderer>(); };
#endif
}

SnapshotComponent::SnapshotComponent(RendererFactory renderers, QObject *parent)
    : QObject(parent), m_renderers(std::move(renderers)), m_timeoutMs(SnapshotLimits::pageTimeoutMs())
{
}

SnapshotComponent::~SnapshotComponent() = default;

void SnapshotComponent::setJpegQuality(int quality)
{
    // Kept within 0 to 100, so 120 is stored as 100.
    m_quality = qBound(0, quality, 100);
}

void SnapshotComponent::setDelayTime(int milliseconds)
{
    m_delayMs = qMax(0, milliseconds);
}

void SnapshotComponent::setSnapDimension(int width, int height)
{
    m_dimension = QSize(width, height);
}

void SnapshotComponent::setRenderEngine(int engine)
{
    m_engine = engine;
}

void SnapshotComponent::setTimeout(int milliseconds)
{
    m_timeoutMs = qMax(1, milliseconds);
}

void SnapshotComponent::setFullPage(bool on)
{
    m_fullPage = on;
}

void SnapshotComponent::setClipRect(int x, int y, int width, int height)
{
    m_clip = QRect(x, y, width, height);
}

// Returns false so a caller can end with return fail(...).
bool SnapshotComponent::fail(SnapshotError error, const QString &description)
{
    m_error = error;
    m_description = description;
    return false;
}

bool SnapshotComponent::render(RenderRequest request)
{
    // Cleared first, so after a failure bitmap() is null and the error is this call's, not an
    // earlier one's.
    m_rendering = QImage();
    m_error = SnapshotError::None;
    m_description.clear();
    QSize window = m_dimension;
    // The window grows to hold the clip but never shrinks: QRect::right() is x + width - 1, so a
    // 300 by 200 clip at (900, 700) in a 1024 by 768 window needs 1200 by 900. A full page ignores
    // the clip.
    if (!m_fullPage && m_clip.isValid())
        window = window.expandedTo(QSize(m_clip.right() + 1, m_clip.bottom() + 1));
    if (window.width() < 1 || window.height() < 1)
        return fail(SnapshotError::BeyondLimits, QStringLiteral("The snapshot has no size"));
    if (window.width() > SnapshotLimits::MaxSide || window.height() > SnapshotLimits::MaxSide)
        return fail(SnapshotError::BeyondLimits, QStringLiteral("The snapshot would be larger than %1 pixels a side")
                                                     .arg(SnapshotLimits::MaxSide));
    request.viewport = window;
    request.fullPage = m_fullPage;
    request.settleMs = m_delayMs;
    request.timeoutMs = m_timeoutMs;
    // The renderer lives only for this call and is destroyed when render returns.
    std::unique_ptr<PageRenderer> renderer = m_renderers ? m_renderers(m_engine) : nullptr;
    if (!renderer)
        return fail(SnapshotError::NoRenderer, QStringLiteral("No page renderer is installed"));
    const RenderResult result = renderer->render(request, [this](int elapsedMs) {
        emit progress(elapsedMs, m_timeoutMs);
    });
    if (!result.ok())
        return fail(result.error, result.description);
    // The limits are checked again on the result, because a full page can be taller than the
    // window that was asked for.
    if (result.image.isNull())
        return fail(SnapshotError::NoPicture, QStringLiteral("The renderer gave no picture"));
    if (result.image.width() > SnapshotLimits::MaxSide || result.image.height() > SnapshotLimits::MaxSide)
        return fail(SnapshotError::BeyondLimits, QStringLiteral("The rendering is larger than %1 pixels a side")
                                                     .arg(SnapshotLimits::MaxSide));
    m_rendering = result.image;
    return true;
}

bool SnapshotComponent::snapUrl(const QString &address, const QString &)
{
    RenderRequest request;
    request.address = address;
    return render(request);
}

bool SnapshotComponent::snapHtmlString(const QString &html, const QString &outputPath)
{
    RenderRequest request;
    request.pageText = true;
    request.html = html;
    return render(request) && saveImage(outputPath);
}

QImage SnapshotComponent::bitmap() const
{
    if (m_rendering.isNull() || m_fullPage || !m_clip.isValid())
        return m_rendering;
    // A clip partly outside the rendering keeps only the overlap: clip (900, 700, 300, 200) on a
    // 1024 by 768 image copies 124 by 68.
    return m_rendering.copy(m_clip.intersected(m_rendering.rect()));
}

bool SnapshotComponent::saveImage(const QString &path)
{
    const QImage picture = bitmap();
    // An earlier render failure is reported again rather than replaced by NoPicture.
    if (picture.isNull())
        return fail(m_error == SnapshotError::None ? SnapshotError::NoPicture : m_error,
                    m_description.isEmpty() ? QStringLiteral("There is no rendering to save") : m_description);
    // QSaveFile writes to a temporary file, and nothing reaches the path unless commit succeeds;
    // cancelWriting discards what was written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(SnapshotError::WriteFailed, QLatin1String("Cannot write ") + path + QLatin1String(": ")
                                                    + file.errorString());
    // JPEG, as the callers store it; a ".png" path is kept lossless for our engine's hand-over.
    const bool lossless = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    QImageWriter writer(&file, lossless ? "png" : "jpg");
    writer.setQuality(m_quality);
    // RGB32 drops any alpha channel, which JPEG cannot store.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
        file.cancelWriting();
        return fail(SnapshotError::WriteFailed, QLatin1String("Cannot write ") + path + QLatin1String(": ")
                                                    + writer.errorString());
    }
    if (!file.commit())
        return fail(SnapshotError::WriteFailed, QLatin1String("Cannot write ") + path + QLatin1String(": ")
                                                    + file.errorString());
    return true;
}
