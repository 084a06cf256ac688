#pragma once
#include <QImage>
#include <QString>

// A copy of the whole screen through the desktop portal's Screenshot, for a session whose
// screen this program cannot read itself (a Wayland session, where XWayland sees only X11
// windows). Waits for the portal's answer in a local event loop for at most timeoutMs: the
// desktop may first ask the user. Empty, with 'problem' saying why, when there is no copy.
QImage portalScreenshot(int timeoutMs, QString &problem);
