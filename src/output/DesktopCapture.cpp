/*
 * Reads a "desktop" command into a capture target and copies that part of the screen through
 * ScreenCapture. parseTarget turns the number after the word into the whole desktop (0 or
 * nothing), a window (a positive id) or a monitor (a negative number). capture grabs the matching
 * area, and desktop and window copies get a black margin from withMargin. The text overload logs
 * when the parse or the grab yields nothing.
 */
#include "output/DesktopCapture.h"

#include "output/OutputLog.h"
#include "platform/ScreenCapture.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace DesktopCapture {

namespace {
constexpr int WindowMargin = 4;

// A null copy stays null. Otherwise the copy is drawn at the top-left of a black image 4 pixels
// larger each way, which leaves the margin on the right and at the bottom.
QImage withMargin(const QImage &copy)
{
    if (copy.isNull())
        return {};
    QImage picture(copy.width() + WindowMargin, copy.height() + WindowMargin, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.drawImage(0, 0, copy);
    return picture;
}
} // namespace

std::optional<Target> parseTarget(const QString &commandText)
{
    // mid(7) skips the word "desktop", so "desktop -2" leaves "-2" and gives monitor 2; "desktop
    // x" fails the number test.
    QString text = commandText.mid(7).trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    bool numeric = false;
    const qint32 number = text.toInt(&numeric);
    if (!numeric)
        return std::nullopt;
    if (number == 0)
        return Target{};
    if (number > 0)
        return Target{Target::Kind::Window, number};
    if (number == std::numeric_limits<qint32>::min())
        return std::nullopt; // no monitor number of that size can be negated
    return Target{Target::Kind::Monitor, -number};
}

QImage capture(const Target &target, ScreenCapture &screen)
{
    switch (target.kind) {
    case Target::Kind::Desktop:
        return withMargin(screen.grabArea(screen.desktopArea()));
    case Target::Kind::Window:
        return withMargin(screen.grabWindow(quint32(target.number)));
    case Target::Kind::Monitor: {
        const QList<QRect> monitors = screen.monitors();
        if (monitors.isEmpty())
            return {};
        // Clamps the number to the monitor count, then makes it 0-based: with 2 monitors, -5 gives
        // number 5 and index 1, the last monitor.
        const qsizetype index = std::min<qsizetype>(target.number, monitors.size()) - 1;
        return screen.grabArea(monitors.at(index));
    }
    }
    // Reached only for a Kind value outside the three cases.
    return {};
}

QImage capture(const QString &commandText, ScreenCapture &screen)
{
    const std::optional<Target> target = parseTarget(commandText);
    if (!target) {
        qCInfo(outputLog).noquote() << "not a capture target:" << commandText;
        return {};
    }
    const QImage picture = capture(*target, screen);
    if (picture.isNull())
        qCInfo(outputLog).noquote() << "nothing captured for" << commandText;
    return picture;
}

} // namespace DesktopCapture
