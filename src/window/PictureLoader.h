#pragma once
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

struct MirrorState;

// What loading a picture asks of the window.
class PictureHost {
public:
    virtual ~PictureHost() = default;
    // The source with its template variables expanded; nullopt when expanding failed.
    virtual std::optional<QString> FillVariables(const QString &text) = 0;
    // Hands a web address to web retrieval, which shows it now or when it has arrived.
    // False when the download failed in a way that ends the load.
    virtual bool GetWebJpeg(QString &address) = 0;
    // The display surface takes the picture and its size.
    virtual void setPicture(QImage &&picture) = 0;
    virtual QSize pictureSizeTwips() const = 0;
    // The copy kept as loaded, for zooming.
    virtual void keepLoadedCopy() = 0;
    virtual void dropLoadedCopy() = 0;
    virtual void showWindow() = 0;
    virtual void hideDragText() = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual void LoadMirrorPic(const QString &name) = 0;
};

// Every picture the window shows comes through here.
class PictureLoader {
public:
    static constexpr QRgb White = 0xFFFFFFu;

    PictureLoader(MirrorState &state, PictureHost &host) : m_state(state), m_host(host) {}

    void GetPictureURL(const QString &source);
    // Loads a source into another picture box; sizes and caption stay as they are.
    void GetPictureURL2(const QString &source, const std::function<void(QImage &&)> &into);

    // The loaders: ".png" and ".tmp" files over white, everything else the usual road.
    // An empty name gives an empty picture, as the usual loader does.
    static bool loadLocal(const QString &path, QImage &into, bool *overWhite = nullptr);

private:
    MirrorState &m_state;
    PictureHost &m_host;
};
