#include "window/FlowStage.h"

#include "content/Navigator.h"
#include "window/DisplaySurface.h"
#include "window/FlowView.h"
#include "window/PictureLoader.h"
#include "window/PictureView.h"

void FlowStage::loadIncoming(const QString &source)
{
    m_flow.setIncoming(QImage());
    QImage picture;
    m_loader.loadIncoming(source, picture);
    // A web picture goes to the flow itself, now or when it arrives.
    if (!picture.isNull())
        m_flow.setIncoming(std::move(picture));
}

QSize FlowStage::currentPictureSize() const
{
    return m_pictureBox.size();
}

QSize FlowStage::incomingPictureSize() const
{
    return m_flow.incoming().deviceIndependentSize().toSize();
}

void FlowStage::placeFlow(QPoint currentShift, QPoint incomingPos)
{
    if (!m_flow.begun())
        m_flow.begin(m_pictureBox.grab(), m_pictureBox.pos());
    m_flow.place(currentShift, incomingPos);
}

void FlowStage::finishFlow()
{
    QImage incoming = m_flow.incoming();
    // A picture that never came leaves the one on show, as a failed load does.
    if (!incoming.isNull()) {
        m_surface.dropLoadedCopy();
        m_surface.setPicture(std::move(incoming));
        // An entry left zoomed is shown zoomed again, from the picture as it came.
        if (m_navigator.list().current().zoomed)
            m_surface.keepLoadedCopy();
    }
    m_surface.fitWindow();
    emit pictureLanded();
    // The cover goes only once the picture box shows the new picture: no frame of the old one.
    m_flow.end();
}
