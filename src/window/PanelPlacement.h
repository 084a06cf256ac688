#pragma once
#include <QPoint>
#include <QSize>

// Where a panel (the search panel, the keyword panel) opens over the window: centred, or
// at 0,0 along a side where the window is not larger than the panel. When it touches the
// window's edge either way the window grows to the panel's size (the picture is sized to
// the panel and the window to the picture); otherwise only the picture's size is saved.
struct PanelPlacement {
    QPoint position;
    bool windowTakesPanelSize = false;
};

PanelPlacement placePanel(QSize window, QSize panel);
