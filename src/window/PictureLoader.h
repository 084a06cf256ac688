#pragma once
#include "base/StagedDecode.h"
#include "content/PictureReadiness.h"
#include "window/Preloader.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class DisplaySurface;
class FlowView;
class Navigator;
class WebPictures;

// What loading a picture asks of the window.
class PictureHost {
public:
    virtual ~PictureHost() = default;
    // The source with its template variables expanded; nullopt when expanding failed.
    virtual std::optional<QString> fillVariables(const QString &text) = 0;
};

// Every picture the window shows comes through here, web pictures included: those come
// from WebPictures, now or once they have arrived. It knows whether a picture is on show
// yet: the slideshow waits for one before it steps on.
class PictureLoader final : public QObject, public PictureReadiness {
    Q_OBJECT
public:
    static constexpr QRgb White = 0xFFFFFFu;

    PictureLoader(Navigator &navigator, DisplaySurface &surface, FlowView &flow, WebPictures &web, PictureHost &host);

    bool pictureReady() const override { return m_ready; }

    // Shows a file or address on the surface, records its size on the current entry and
    // captions the window with it. The entries beside the current one are then read in the
    // background, and any other picture read before is dropped.
    void loadPicture(const QString &source);
    Preloader &preloader() { return m_preloader; }
    // A web address, its variables filled: a JPEG arrives later, the rest is shown now.
    // False when the picture could not be fetched and the load ends.
    bool showWebPicture(const QString &address);
    // A slide transition's incoming picture: loaded as any other, but into 'into'; no size
    // is recorded and the caption stays. A picture that fails leaves the loader not ready,
    // which holds the transition and the slideshow until a later load succeeds.
    void loadIncoming(const QString &source, QImage &into);

    // The loaders: ".png" and ".tmp" files over white, everything else the usual road.
    // An empty name gives an empty picture, as the usual loader does.
    static bool loadLocal(const QString &path, QImage &into);
    // A staged decode for a picture far larger than the screen (the one a start began, for
    // its picture); empty for the usual road.
    static std::optional<StagedDecode> stagedDecode(const QString &path);

    // The picture file a start names, read in the background while the window is built (a
    // PNG far larger than the screen begins its staged decode instead; a large JPEG is left
    // to its staged decode at the load). Called before the application exists, it reads
    // only a picture of about a screen's size. The first load takes it, when it is the same
    // unchanged file, and drops it otherwise.
    static void readAhead(const QString &path);
    static std::optional<QImage> takeReadAhead(const QString &path);
    // The size the start's picture shows at, so the window can ready its surface meanwhile:
    // told for a picture read ahead before the application existed (no larger than twice a
    // full-HD screen) and for one decoded in stages, not for others (whose size may be far
    // beyond what can be shown); invalid once the first load took the picture.
    static QSize readAheadSize();
    ~PictureLoader() override;

signals:
    // A web picture was fetched for the window (a JPEG: its download started).
    void webPictureShown(const QString &address);
    // The window's caption names the entry just shown (the entries of a list, not a lone picture).
    void captionChanged(const QString &caption);
    // Another picture came on show: a drag text written over the one before no longer applies.
    void pictureReplaced();
    // A load has ended, with a picture on show or without: a window kept hidden while it
    // waited may show now.
    void windowMayShow();

private:
    void showSource(const QString &source);
    // A file on the surface: the one read ahead or preloaded, staged, or read now. False
    // when it cannot be shown; the surface then keeps its picture.
    bool showFile(const QString &path);
    void fetchIncoming(const QString &address);
    void webPictureArrived(const QImage &picture);
    void webPictureFailed();
    void preloadNeighbours();

    Navigator &m_navigator;
    DisplaySurface &m_surface;
    FlowView &m_flow;
    WebPictures &m_web;
    PictureHost &m_host;
    bool m_ready = false;
    Preloader m_preloader;
};
