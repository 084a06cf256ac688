#include "window/Pens.h"

#include "app/MirrorState.h"

namespace Pens {

namespace {
struct PenColour {
    QRgb rgb;
    const char *name;
};
// Red, Blue, Green, Yellow, Black, White: the order the keys step through.
constexpr PenColour colours[] = {{0xFF0000, "Red"},    {0x0000FF, "Blue"},  {0x00FF00, "Green"},
                                 {0xFFFF00, "Yellow"}, {0x000000, "Black"}, {0xFFFFFF, "White"}};
} // namespace

QColor colour(int index)
{
    return QColor::fromRgb(colours[qBound(0, index, maxPenColour)].rgb);
}

QString name(int index)
{
    return QLatin1String(colours[qBound(0, index, maxPenColour)].name);
}

QString tooltip(const MirrorState &state)
{
    return name(state.penColourIndex) + u'(' + QString::number(state.penWidth) + u')';
}

QPen pen(const MirrorState &state)
{
    // A one-pixel pen draws dotted; wider ones draw solid.
    QPen p(colour(state.penColourIndex), state.penWidth, state.penWidth <= 1 ? Qt::DotLine : Qt::SolidLine,
           Qt::RoundCap, Qt::RoundJoin);
    return p;
}

bool KBPenShortcuts(MirrorState &state, int &key, int, bool firstStickerHidden)
{
    constexpr int F5 = 116, Space = 32, Esc = 27, Up = 38, Down = 40, Right = 39, PgDn = 34, Left = 37, PgUp = 33;
    if (key == F5 && firstStickerHidden && !state.handMode) {
        if (state.penWidth > 30)
            state.penWidth = 0;
        key = Up;
    }
    switch (key) {
    case Space:
    case Up:
        state.penWidth = qint16(qMin<int>(state.penWidth + 1, 32767));
        break;
    case Esc:
        return true;
    case Down:
        state.penWidth = qint16(qMax(state.penWidth - 1, 1));
        break;
    case Right:
    case PgDn:
        state.penColourIndex = qint16(state.penColourIndex >= maxPenColour ? 0 : state.penColourIndex + 1);
        break;
    case Left:
    case PgUp:
        state.penColourIndex = qint16(state.penColourIndex <= 0 ? maxPenColour : state.penColourIndex - 1);
        break;
    default:
        break;
    }
    return false;
}

} // namespace Pens
