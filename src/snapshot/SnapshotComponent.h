#pragma once
#include "snapshot/PageRenderer.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

// The snapshot component: one page rendered into a picture, through the calls its callers
// make (quality, delay, dimensions, engine, the address or an HTML text, a clip rectangle,
// the bitmap, saving). One instance serves one snapshot. Every call that can fail answers
// false and leaves the reason in errorNumber() and errorDescription(); a failed snapshot
// never leaves a partly written picture behind.
class SnapshotComponent final : public QObject {
    Q_OBJECT
public:
    explicit SnapshotComponent(RendererFactory renderers, QObject *parent = nullptr);
    ~SnapshotComponent() override;

    void setJpegQuality(int quality);
    // The longest wait for a loaded page to settle before the picture is taken.
    void setDelayTime(int milliseconds);
    // The browser window the page is laid out in.
    void setSnapDimension(int width, int height);
    // 0: Qt WebEngine where built with it, else the headless browser; 1: the headless browser.
    void setRenderEngine(int engine);
    void setTimeout(int milliseconds);
    // The whole page, as tall as it is (within the limits), instead of the window.
    void setFullPage(bool on);
    // The part of the rendering that is kept. Set before snapUrl, it also makes the browser
    // window large enough to hold it.
    void setClipRect(int x, int y, int width, int height);

    // Loads and renders the address. The filter "*" keeps the whole page; it is the only one.
    bool snapUrl(const QString &address, const QString &filter = QStringLiteral("*"));
    // Renders the page given as text and writes its JPEG to the path.
    bool snapHtmlString(const QString &html, const QString &outputPath);
    // The clipped rendering; null before a successful snap.
    QImage bitmap() const;
    // Writes the clipped rendering as JPEG (PNG for a ".png" path): to a temporary file beside
    // the path, renamed over it only when complete.
    bool saveImage(const QString &path);

    int errorNumber() const { return int(m_error); }
    QString errorDescription() const { return m_description; }

signals:
    // Now and then while a page renders.
    void progress(int elapsedMs, int timeoutMs);

private:
    bool render(RenderRequest request);
    bool fail(SnapshotError error, const QString &description);

    RendererFactory m_renderers;
    int m_quality = 80;
    int m_delayMs = 0;
    QSize m_dimension{1024, 768};
    int m_engine = 0;
    int m_timeoutMs;
    bool m_fullPage = false;
    QRect m_clip;
    QImage m_rendering;
    SnapshotError m_error = SnapshotError::None;
    QString m_description;
};
