/*
 * Centres the panel; when either side has no room, it goes to 0,0 and the window takes the panel's
 * size.
 */
#include "window/PanelPlacement.h"

namespace {
int centred(int outer, int inner)
{
    return outer < inner ? 0 : (outer - inner) / 2;
}
} // namespace

PanelPlacement placePanel(QSize window, QSize panel)
{
    const QPoint centre(centred(window.width(), panel.width()), centred(window.height(), panel.height()));
    if (centre.x() == 0 || centre.y() == 0)
        return {QPoint(0, 0), true};
    return {centre, false};
}
