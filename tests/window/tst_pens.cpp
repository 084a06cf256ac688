// The pen keys: widths and their limits, the colour steps and their wrap, F5's restart past
// 30, and what the surface shows of the pen (tooltip, one pencil a colour, the colour lock
// in draw mode only).
#include "SurfaceFixture.h"

#include "base/VirtualKeys.h"

#include <QTest>

namespace {
// Tests the Pens class through handleKey() and the surface's pen handling through SurfaceFixture.
// keyCode() and keySequence() turn a spelled sequence such as "Up*29 F5" into virtual key codes.
// keys() feeds these one by one to a fresh Pens and keeps only the last return value as whether
// the program ends. Other tests walk the six colours, check the dotted one-pixel pen and reset(),
// and read a pixel of the pencil cursor through pencilBody(). The last test checks that the colour
// lock toggles only in draw mode.
qint16 keyCode(const QString &name)
{
    static const QHash<QString, qint16> names{
        {"Space", Vk::Space}, {"Up", Vk::Up},     {"Down", Vk::Down}, {"Left", Vk::Left},   {"Right", Vk::Right},
        {"PgUp", Vk::PgUp},   {"PgDn", Vk::PgDn}, {"Esc", Vk::Esc},   {"F5", Vk::functionKey(5)},
        {"A", Vk::A},         {"Enter", Vk::Enter}};
    // A name not in the table gives code 0.
    return names.value(name, 0);
}

// "Up*29 F5" presses Up 29 times, then F5.
QList<qint16> keySequence(const QString &keys)
{
    QList<qint16> codes;
    // SkipEmptyParts makes an empty string give no keys at all, as the "at start" row needs.
    for (const QString &token : keys.split(u' ', Qt::SkipEmptyParts)) {
        // A token without '*' counts once. "Up*29" splits into the name "Up" and the count 29. A
        // count that is not a number gives toInt() 0, and the key is not pressed at all.
        const int times = token.contains(u'*') ? token.section(u'*', 1).toInt() : 1;
        const qint16 code = keyCode(token.section(u'*', 0, 0));
        for (int i = 0; i < times; ++i)
            codes << code;
    }
    return codes;
}

// The pencil's body lies along the diagonal; this pixel is inside it.
QColor pencilBody(const QCursor &cursor)
{
    // The pixmap is turned into an image so one pixel can be read. The point (17, 15) must stay
    // inside the pencil's body if the cursor drawing changes.
    return cursor.pixmap().toImage().pixelColor(17, 15);
}
} // namespace

class TestPens : public QObject {
    Q_OBJECT
private slots:
    void keys_data()
    {
        // The width starts at 2, and the tooltip is the colour's name followed by the width in
        // brackets.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("stickerShown");
        QTest::addColumn<bool>("handMode");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("ends");

        QTest::newRow("at start") << "" << false << false << 2 << "Red(2)" << false;
        QTest::newRow("Space and Up widen") << "Space Up" << false << false << 4 << "Red(4)" << false;
        QTest::newRow("no upper limit") << "Up*60" << false << false << 62 << "Red(62)" << false;
        QTest::newRow("Down narrows") << "Down" << false << false << 1 << "Red(1)" << false;
        QTest::newRow("Down at 1 keeps 1") << "Down*3" << false << false << 1 << "Red(1)" << false;
        QTest::newRow("F5 widens as Up") << "F5" << false << false << 3 << "Red(3)" << false;
        // Up*28 takes 2 to 30, and F5 at 30 still widens to 31. Up*29 reaches 31, where F5 wraps
        // to 1, as it also does from 42 after Up*40.
        QTest::newRow("F5 at 30 gives 31") << "Up*28 F5" << false << false << 31 << "Red(31)" << false;
        QTest::newRow("F5 at 31 starts again at 1") << "Up*29 F5" << false << false << 1 << "Red(1)" << false;
        QTest::newRow("F5 past 31 also starts at 1") << "Up*40 F5" << false << false << 1 << "Red(1)" << false;
        QTest::newRow("F5 with a sticker shown: no change") << "F5" << true << false << 2 << "Red(2)" << false;
        QTest::newRow("F5 in a hand mode: no change") << "F5" << false << true << 2 << "Red(2)" << false;
        QTest::newRow("Up with a sticker shown still widens") << "Up" << true << false << 3 << "Red(3)" << false;
        QTest::newRow("Right next colour") << "Right" << false << false << 2 << "Blue(2)" << false;
        QTest::newRow("PgDn next colour") << "PgDn PgDn" << false << false << 2 << "Green(2)" << false;
        // The colours run Red, Blue, Green, Yellow, Black, White and wrap both ways. Right*5
        // reaches White and one more Right gives Red. PgUp*2 from Red goes to White, then Black.
        QTest::newRow("Right at White gives Red") << "Right*5 Right" << false << false << 2 << "Red(2)" << false;
        QTest::newRow("Left at Red gives White") << "Left" << false << false << 2 << "White(2)" << false;
        QTest::newRow("PgUp steps back") << "Right*4 PgUp" << false << false << 2 << "Yellow(2)" << false;
        QTest::newRow("Black, then wider") << "PgUp*2 Up" << false << false << 3 << "Black(3)" << false;
        QTest::newRow("other keys change nothing") << "A Enter" << false << false << 2 << "Red(2)" << false;
        // Only the result of the last key is kept, so Esc has to come last in its row for its true
        // to be seen.
        QTest::newRow("Esc ends the program") << "Up Esc" << false << false << 3 << "Red(3)" << true;
    }
    void keys()
    {
        QFETCH(QString, keys);
        QFETCH(bool, stickerShown);
        QFETCH(bool, handMode);
        QFETCH(int, width);
        QFETCH(QString, tooltip);
        QFETCH(bool, ends);

        Pens pens;
        bool ended = false;
        // stickerShown is passed inverted: handleKey's second argument is true when no sticker is
        // shown.
        for (qint16 code : keySequence(keys))
            ended = pens.handleKey(code, !stickerShown, handMode);
        QCOMPARE(pens.width(), width);
        QCOMPARE(pens.tooltip(), tooltip);
        QCOMPARE(ended, ends);
    }

    // The colours as the keys reach them, and what a one-pixel pen draws.
    void coloursAndPen()
    {
        const QList<QColor> colours{Qt::red, Qt::blue, Qt::green, Qt::yellow, Qt::black, Qt::white};
        Pens pens;
        for (int i = 0; i < colours.size(); ++i) {
            QCOMPARE(pens.colourIndex(), i);
            QCOMPARE(pens.pen().color(), colours[i]);
            // Six PgDn presses bring the index back to 0, which the check after the loop relies
            // on.
            pens.handleKey(Vk::PgDn, true, false);
        }
        QCOMPARE(pens.colourIndex(), 0);
        QCOMPARE(pens.pen().style(), Qt::SolidLine);
        // One Down from the starting width of 2 gives width 1, which draws as a dotted line rather
        // than a solid one.
        pens.handleKey(Vk::Down, true, false);
        QCOMPARE(pens.pen().style(), Qt::DotLine);
        QCOMPARE(pens.pen().width(), 1);
        // A fresh start draws red, two pixels wide.
        pens.reset();
        QCOMPARE(pens.tooltip(), QStringLiteral("Red(2)"));
    }

    // Each colour shows its own pencil, drawn in that colour, and the pen's tooltip.
    void surfaceShowsThePencilOfTheColour()
    {
        SurfaceFixture f;
        // Draw mode shows the pencil cursor. Each round checks the pencil and tooltip of the
        // current colour, then PgDn moves on to the next colour.
        f.surface.stepMouseMode(DisplaySurface::Draw);
        const QList<QColor> colours{Qt::red, Qt::blue, Qt::green, Qt::yellow, Qt::black, Qt::white};
        for (int i = 0; i < colours.size(); ++i) {
            QCOMPARE(f.window.cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(pencilBody(f.window.cursor()), colours[i]);
            // The tooltip pairs Pens::name() of the index with the default width 2.
            QCOMPARE(f.pictureBox->toolTip(), Pens::name(i) + QStringLiteral("(2)"));
            QVERIFY(!f.surface.penKey(Vk::PgDn, true));
        }
    }

    // Moving the window shows the four-way arrow; the pen keys that follow B change the pen's
    // icon, which shows again once the mouse draws.
    void arrowPointerHidesThePencil()
    {
        SurfaceFixture f;
        f.surface.stepMouseMode(DisplaySurface::Draw);
        f.surface.stepMouseMode(DisplaySurface::MoveWindow);
        // In MoveWindow mode the four-way arrow stays, even after a call with code 0 and after
        // PgDn has changed the colour.
        f.surface.penKey(0, true);
        QCOMPARE(f.window.cursor().shape(), Qt::SizeAllCursor);
        f.surface.penKey(Vk::PgDn, true);
        QCOMPARE(f.window.cursor().shape(), Qt::SizeAllCursor);
        f.surface.stepMouseMode(DisplaySurface::Draw);
        QCOMPARE(f.window.cursor().shape(), Qt::BitmapCursor);
        // Back in Draw, the pencil shows the colour PgDn chose while the arrow was up: blue, the
        // one after red.
        QCOMPARE(pencilBody(f.window.cursor()), QColor(Qt::blue));
    }

    void colourLockOnlyInDrawMode()
    {
        SurfaceFixture f;
        f.surface.setHandMode(true);
        f.surface.toggleColourLock();
        // In hand mode the toggle does nothing. Only in Draw mode does the lock go on and off.
        QVERIFY(!f.surface.colourLocked());
        f.surface.stepMouseMode(DisplaySurface::Draw);
        f.surface.toggleColourLock();
        QVERIFY(f.surface.colourLocked());
        f.surface.toggleColourLock();
        QVERIFY(!f.surface.colourLocked());
    }
};

QTEST_MAIN(TestPens)
#include "tst_pens.moc"
