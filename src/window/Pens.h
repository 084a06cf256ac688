#pragma once
#include <QColor>
#include <QPen>
#include <QString>

struct MirrorState;

// The drawing pen: six colours stepped with PgUp/PgDn, widths widened and narrowed by keys.
namespace Pens {

inline constexpr int maxPenColour = 5;
QColor colour(int index);
QString name(int index);
// The colour's name and the width, e.g. "Red(2)".
QString tooltip(const MirrorState &state);
QPen pen(const MirrorState &state);

// The pen keys: Space, Up and F5 widen, Down narrows, Right/PgDn and Left/PgUp step the
// colour. Returns true for Esc, which ends the program. 'key' may change (F5 acts as Up).
bool KBPenShortcuts(MirrorState &state, int &key, int shift, bool firstStickerHidden);

} // namespace Pens
