#pragma once
#include <QColor>
#include <QPen>
#include <QString>

// The drawing pen: six colours stepped with PgUp/PgDn, widths widened and narrowed by keys,
// and the colour lock that turns PgUp/PgDn back into paging while drawing.
class Pens {
public:
    static constexpr int MaxColour = 5;
    static QColor colour(int index);
    static QString name(int index);

    int width() const { return m_width; }
    int colourIndex() const { return m_colour; }
    bool colourLocked() const { return m_colourLock; }
    // The colour's name and the width, e.g. "Red(2)".
    QString tooltip() const;
    QPen pen() const;

    // A fresh window draws red, two pixels wide.
    void reset();
    void toggleColourLock() { m_colourLock = !m_colourLock; }
    // The pen keys: Space, Up and F5 widen, Down narrows, Right/PgDn and Left/PgUp step the
    // colour. Returns true for Esc, which ends the program. F5 acts as Up, and past a width
    // of 30 starts again from 1; with a sticker shown or in the hand mode it does nothing.
    bool handleKey(int key, bool firstStickerHidden, bool handMode);

private:
    qint16 m_width = 2;
    qint16 m_colour = 0;
    bool m_colourLock = false;
};
