#pragma once
#include <QByteArray>
#include <QtGlobal>

// Removes a property from a window on the X display, for what Qt can only set.
// Returns false when there is no X display to ask.
bool deleteX11WindowProperty(unsigned long window, const QByteArray &property);

// The id of the process that owns the window, as the window itself states it (_NET_WM_PID);
// 0 when there is no X display or the window states none.
qint64 windowToProcessId(unsigned long window);
