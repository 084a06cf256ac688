#pragma once
#include "content/SlideFlow.h"

#include <QObject>

class DisplaySurface;
class FlowView;
class Navigator;
class PictureLoader;
class PictureView;

// Where a slide transition is played: the picture box on show and the flow view's cover with
// the incoming picture. The slide flow moves them; at the end the incoming picture becomes
// the one on show and the window fits it.
class FlowStage final : public QObject, public FlowHost {
    Q_OBJECT
public:
    FlowStage(Navigator &navigator, PictureLoader &loader, DisplaySurface &surface, PictureView &pictureBox,
              FlowView &flow)
        : m_navigator(navigator), m_loader(loader), m_surface(surface), m_pictureBox(pictureBox), m_flow(flow)
    {
    }

    void loadIncoming(const QString &source) override;
    QSize currentPictureSize() const override;
    QSize incomingPictureSize() const override;
    void placeFlow(QPoint currentShift, QPoint incomingPos) override;
    void finishFlow() override;

signals:
    // The incoming picture is on show and the window fits it; the cover is still up, so what
    // is done now shows in the same frame as the picture.
    void pictureLanded();

private:
    Navigator &m_navigator;
    PictureLoader &m_loader;
    DisplaySurface &m_surface;
    PictureView &m_pictureBox;
    FlowView &m_flow;
};
