#pragma once
#include <QByteArray>

// Removes a property from a window on the X display, for what Qt can only set.
// Returns false when there is no X display to ask.
bool deleteX11WindowProperty(unsigned long window, const QByteArray &property);
