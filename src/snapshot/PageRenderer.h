#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <memory>

// What can go wrong with a snapshot, as numbers for the error log.
enum class SnapshotError {
    None = 0,
    NoRenderer = 1,   // no engine installed
    StartFailed = 2,  // the engine or the tool could not start, or ended with a failure
    TimedOut = 3,     // the page did not finish within the time-out
    LoadFailed = 4,   // the address could not be loaded
    BeyondLimits = 5, // the rendering or the clip would exceed the size limits
    WriteFailed = 6,  // the picture could not be written
    NoPicture = 7,    // the engine gave no picture
    BadInput = 8,     // the HTML file or the list could not be read
};

// Every snapshot is bounded in time and size, so a page that never answers or never ends,
// or one of absurd size, cannot hold the window or fill the memory.
namespace SnapshotLimits {
// The longest side of a rendering, and the height a full page may reach.
inline constexpr int MaxSide = 8192;
// How long one page may take from start to picture.
inline constexpr int PageTimeoutMs = 45000;
// The time our snapshot tool gets on top of the page's own, to start its engine, write the
// picture and end.
inline constexpr int ToolAllowanceMs = 15000;
// Environment variable that shortens the page time-out, for tests: milliseconds.
inline constexpr char TimeoutEnv[] = "KORVA_SNAPSHOT_TIMEOUT_MS";
// PageTimeoutMs, capped by the environment variable when it is set.
int pageTimeoutMs();
} // namespace SnapshotLimits

// One page to render.
struct RenderRequest {
    // An http, https or file address, or a local path; ignored for a page given as text.
    QString address;
    bool pageText = false;
    QString html;
    // The browser window; a full page renders as tall as the page (up to the limit).
    QSize viewport{1024, 768};
    bool fullPage = false;
    // The longest wait for the page to settle after it has loaded.
    int settleMs = 0;
    int timeoutMs = SnapshotLimits::PageTimeoutMs;
};

struct RenderResult {
    QImage image;
    SnapshotError error = SnapshotError::None;
    QString description;
    bool ok() const { return error == SnapshotError::None; }
    static RenderResult failure(SnapshotError error, QString description)
    {
        return {QImage(), error, std::move(description)};
    }
};


// The private folder a renderer that runs another program works in, the address it loads
// and the picture it writes there.
struct PageWork {
    QTemporaryDir folder;
    QString address;
    QString shot() const { return folder.filePath(QStringLiteral("shot.png")); }
    PageWork();
};
// Readies the work for a request: a page given as text is written to "page.html" in the
// folder, and a local path becomes a file address. A failure when the folder or the page
// cannot be made.
std::optional<RenderResult> preparePage(const RenderRequest &request, PageWork &work);

// A render engine. render() blocks until the picture is there or the request failed; the
// progress callback hears the elapsed time now and then, so a caller can show that it works.
class PageRenderer {
public:
    virtual ~PageRenderer() = default;
    virtual RenderResult render(const RenderRequest &request, const std::function<void(int elapsedMs)> &progress) = 0;
};

// Engine 0 is Qt WebEngine (through our snapshot tool, found beside the program or in the
// product folder) where the build has it, else the headless browser; engine 1 is always the
// headless browser.
using RendererFactory = std::function<std::unique_ptr<PageRenderer>(int engine)>;
RendererFactory installedRenderers(const QString &programFolder);
