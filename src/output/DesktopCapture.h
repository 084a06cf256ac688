#pragma once
#include <QImage>
#include <QString>

#include <optional>

class ScreenCapture;

// The "desktop" start target: the desktop, one window by its X11 id, or monitor n given as
// -n. What follows the word "desktop" is read as one whole number; anything else captures
// nothing.
namespace DesktopCapture {

struct Target {
    enum class Kind { Desktop, Window, Monitor };
    Kind kind = Kind::Desktop;
    qint32 number = 0; // the window id, or the monitor counted from 1
};

// commandText is the whole target, beginning with "desktop".
std::optional<Target> parseTarget(const QString &commandText);
// A copy of a window gets a 4-pixel black margin on the right and at the bottom; a monitor
// is copied as it is. A monitor past the last one is the last. Empty when nothing could be
// copied.
QImage capture(const Target &target, ScreenCapture &screen);
QImage capture(const QString &commandText, ScreenCapture &screen);

} // namespace DesktopCapture
