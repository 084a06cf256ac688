#include "WebEngineRenderer.h"

#include <QApplication>
#include <QChildEvent>
#include <QPointer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {
// How often the caller hears that the render goes on.
constexpr int ProgressEveryMs = 250;
// Frames that stop coming for this long count as a settled page.
constexpr int QuietMs = 200;

// Watches the frames the engine paints into the view, so the picture is taken once the page
// is on screen rather than after a guessed pause.
class FrameWatch final : public QObject {
public:
    explicit FrameWatch(QWidget &view) : m_view(view)
    {
        m_quiet.setSingleShot(true);
        m_limit.setSingleShot(true);
        connect(&m_quiet, &QTimer::timeout, this, &FrameWatch::settled);
        connect(&m_limit, &QTimer::timeout, this, &FrameWatch::settled);
        watch(&m_view);
    }
    void reset()
    {
        m_painted = false;
        m_then = nullptr;
        m_quiet.stop();
        m_limit.stop();
    }
    // Calls then() after the next frame, once no frame has come for a while or longestMs has
    // passed since that frame, whichever is first.
    void whenSettled(int longestMs, std::function<void()> then)
    {
        m_longestMs = longestMs;
        m_then = std::move(then);
        // The engine makes its render widget when the page starts; watch whatever is there now.
        for (QWidget *child : m_view.findChildren<QWidget *>())
            watch(child);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                watch(child);
        } else if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) {
            frame();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWidget *widget)
    {
        if (!m_watched.contains(widget)) {
            m_watched.append(widget);
            widget->installEventFilter(this);
        }
    }
    void frame()
    {
        if (!m_then)
            return;
        if (!m_painted) {
            m_painted = true;
            // The first frames of a page may still be blank: one quiet spell is always waited for.
            m_limit.start(qMax(QuietMs, m_longestMs));
        }
        m_quiet.start(QuietMs);
    }
    void settled()
    {
        m_quiet.stop();
        m_limit.stop();
        if (auto then = std::exchange(m_then, nullptr))
            QTimer::singleShot(0, this, then);
    }

    QWidget &m_view;
    QList<QPointer<QWidget>> m_watched;
    QTimer m_quiet;
    QTimer m_limit;
    int m_longestMs = 0;
    bool m_painted = false;
    std::function<void()> m_then;
};

QString loadError(const QWebEngineLoadingInfo &info)
{
    const QString code = QString::number(info.errorCode());
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return QLatin1String("HTTP status ") + code;
    case QWebEngineLoadingInfo::NoErrorDomain:
        return QStringLiteral("Page load failed");
    default:
        return info.errorString().isEmpty() ? QLatin1String("Page load failed: ") + code : info.errorString();
    }
}
} // namespace

void WebEngineRenderer::prepareProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Without paint holding, a page's first frame follows its load instead of up to half a
    // second of the blank page before it, which the picture would otherwise catch.
    flags += " --disable-gpu --disable-gpu-compositing --hide-scrollbars --mute-audio"
             " --disable-features=PaintHolding";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine reports its set-up on every start; the tool's output is its one result line.
    QByteArray rules = qgetenv("QT_LOGGING_RULES");
    if (!rules.isEmpty())
        rules += ';';
    rules += "qt.webenginecontext.info=false";
    qputenv("QT_LOGGING_RULES", rules);
}

RenderResult WebEngineRenderer::render(const RenderRequest &request,
                                       const std::function<void(int elapsedMs)> &progress)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return RenderResult::failure(SnapshotError::NoRenderer, QStringLiteral("Qt WebEngine needs a display"));

    // A private profile kept in memory: no cookies, cache or history outlive the page.
    QWebEngineProfile profile;
    profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEnginePage page(&profile);
    QWebEngineSettings *settings = page.settings();
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);

    QWebEngineView view;
    view.setPage(&page);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(request.viewport);
    view.show();
    FrameWatch frames(view);

    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    RenderResult result = RenderResult::failure(SnapshotError::TimedOut,
                                                QStringLiteral("The page did not finish within %1 seconds")
                                                    .arg((request.timeoutMs + 999) / 1000));
    auto finish = [&](RenderResult outcome) {
        result = std::move(outcome);
        loop.quit();
    };

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(request.timeoutMs);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (progress)
            progress(int(clock.elapsed()));
    });
    ticker.start(ProgressEveryMs);

    auto takePicture = [&] {
        QImage image = view.grab().toImage();
        if (image.isNull())
            finish(RenderResult::failure(SnapshotError::NoPicture, QStringLiteral("The engine gave no picture")));
        else
            finish({image.convertToFormat(QImage::Format_RGB32), SnapshotError::None, QString()});
    };
    auto takeFullPage = [&] {
        page.runJavaScript(QStringLiteral("Math.max(document.documentElement.scrollHeight,"
                                          " document.body ? document.body.scrollHeight : 0)"),
                           [&](const QVariant &height) {
                               const int pageHeight = height.toInt();
                               if (pageHeight > SnapshotLimits::MaxSide) {
                                   finish(RenderResult::failure(SnapshotError::BeyondLimits,
                                                                QStringLiteral("The page is taller than %1 pixels")
                                                                    .arg(SnapshotLimits::MaxSide)));
                                   return;
                               }
                               frames.reset();
                               view.resize(request.viewport.width(), qMax(1, pageHeight));
                               frames.whenSettled(0, takePicture);
                           });
    };
    QObject::connect(&page, &QWebEnginePage::loadingChanged, &loop, [&](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
            // The page has loaded; the picture waits for its first frame on screen, then for
            // the frames to stop coming, for no longer than the caller's delay.
            frames.reset();
            frames.whenSettled(qBound(0, request.settleMs, qMax(0, request.timeoutMs - int(clock.elapsed()))),
                               request.fullPage ? std::function<void()>(takeFullPage) : takePicture);
        } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
            finish(RenderResult::failure(SnapshotError::LoadFailed, loadError(info)));
        }
    });

    if (request.pageText) {
        page.setHtml(request.html, QUrl(QStringLiteral("about:blank")));
    } else {
        const QUrl url = request.address.contains(QLatin1String("://"))
            ? QUrl(request.address)
            : QUrl::fromLocalFile(QFileInfo(request.address).absoluteFilePath());
        page.load(url);
    }
    loop.exec();
    page.triggerAction(QWebEnginePage::Stop);
    return result;
}
