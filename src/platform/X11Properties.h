#pragma once
#include <QByteArray>
#include <QtGlobal>

// Removes a property from a window on the X display, for what Qt can only set.
// Returns false when there is no X display to ask.
bool deleteX11WindowProperty(unsigned long window, const QByteArray &property);

// Asks the window manager to move the window with the pointer while the left button stays
// down, counted from where the button went down (rootX, rootY in screen pixels), so the
// window keeps its offset from the pointer however far the pointer has gone meanwhile.
// False when there is no X display or no window manager that moves windows this way.
bool startX11WindowMove(unsigned long window, int rootX, int rootY);

// The id of the process that owns the window, as the window itself states it (_NET_WM_PID);
// 0 when there is no X display or the window states none.
qint64 windowToProcessId(unsigned long window);
