/*
 * The pen's colour and width state with key handling: colour indices wrap through six colours,
 * widths stay between 1 and 32767, and F5 steps the width like Up.
 */
#include "window/Pens.h"

#include "base/VirtualKeys.h"

namespace {
struct PenColour {
    QRgb rgb;
    const char *name;
};
// Red, Blue, Green, Yellow, Black, White: the order the keys step through.
constexpr PenColour colours[] = {{0xFF0000, "Red"},    {0x0000FF, "Blue"},  {0x00FF00, "Green"},
                                 {0xFFFF00, "Yellow"}, {0x000000, "Black"}, {0xFFFFFF, "White"}};
} // namespace

QColor Pens::colour(int index)
{
    // Out-of-range indices are clamped, so -1 gives Red and 9 gives White.
    return QColor::fromRgb(colours[qBound(0, index, MaxColour)].rgb);
}

QString Pens::name(int index)
{
    return QLatin1String(colours[qBound(0, index, MaxColour)].name);
}

QString Pens::tooltip() const
{
    return name(m_colour) + u'(' + QString::number(m_width) + u')';
}

QPen Pens::pen() const
{
    // A one-pixel pen draws dotted; wider ones draw solid.
    return QPen(colour(m_colour), m_width, m_width <= 1 ? Qt::DotLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Pens::reset()
{
    m_width = 2;
    m_colour = 0;
}

bool Pens::handleKey(int key, bool firstStickerHidden, bool handMode)
{
    // F5 counts as Up only with the first sticker hidden and outside the hand mode; otherwise it
    // falls to the default and does nothing. Past 30 it resets to 0 so Up gives 1: 31 goes to 0,
    // then 1.
    const bool f5AsUp = key == Vk::functionKey(5) && firstStickerHidden && !handMode;
    if (f5AsUp && m_width > 30)
        m_width = 0;
    switch (f5AsUp ? int(Vk::Up) : key) {
    case Vk::Space:
    case Vk::Up:
        // Capped so the qint16 never overflows.
        m_width = qint16(qMin<int>(m_width + 1, 32767));
        break;
    case Vk::Esc:
        return true;
    case Vk::Down:
        // Never narrower than one pixel.
        m_width = qint16(qMax(m_width - 1, 1));
        break;
    case Vk::Right:
    case Vk::PgDn:
        // Steps wrap at both ends: from White (5) back to Red (0).
        m_colour = qint16(m_colour >= MaxColour ? 0 : m_colour + 1);
        break;
    case Vk::Left:
    case Vk::PgUp:
        m_colour = qint16(m_colour <= 0 ? MaxColour : m_colour - 1);
        break;
    default:
        break;
    }
    return false;
}
