// Slide transitions and the slideshow on the in-process window: every step ends on the
// picture it goes to whatever the transition flag, the old picture moves out as the new one
// comes in (side by side in every frame painted meanwhile), and the slideshow wraps.
#include "CodedPictures.h"
#include "WindowRig.h"

#include "content/Slideshow.h"

#include <QRegularExpression>

namespace {

struct Flag {
    int key = 0; // 0: none
    int modifiers = 0;
};

const Flag F6{Qt::Key_F6, 0};
const Flag AltS{Qt::Key_S, int(Qt::AltModifier)};
const Flag CtrlAltS{Qt::Key_S, int(Qt::ControlModifier | Qt::AltModifier)};
const Flag CtrlF6{Qt::Key_F6, int(Qt::ControlModifier)};
const Flag CtrlF4{Qt::Key_F4, int(Qt::ControlModifier)};

void press(WindowRig &rig, Flag flag)
{
    if (flag.key)
        rig.key(Qt::Key(flag.key), Qt::KeyboardModifiers(flag.modifiers));
}

const QColor Old = Qt::red;
const QColor New = Qt::blue;

// Two pictures of one size: a.bmp old, b.bmp new.
struct TwoPictures {
    WindowRig rig;
    QSize size;

    TwoPictures(QSize pictureSize, const QStringList &options) : size(pictureSize)
    {
        rig.keepTime();
        rig.picture(QStringLiteral("pics/a.bmp"), size, Old);
        rig.picture(QStringLiteral("pics/b.bmp"), size, New);
        opened = rig.open(options + QStringList{rig.path(QStringLiteral("pics/*.bmp"))});
    }
    bool opened = false;
    int lineLength(bool vertical) const { return (vertical ? size.height() : size.width()) / 8; }
    QString all(QColor colour, bool vertical = false) const { return QString(lineLength(vertical), colour == Old ? u'o' : u'n'); }
    // One line through the middle of the painted window.
    QString line(bool vertical) const { return coded::transitionLine(rig.shot(), size, vertical, Old, New); }
    // The frames from now until the line is all of the colour.
    QStringList watchUntil(QColor colour, bool vertical, int timeoutMs = 5000) const
    {
        QStringList seen;
        rig.waitFor(
            [&] {
                seen << line(vertical);
                return seen.last() == all(colour, vertical);
            },
            timeoutMs);
        return seen;
    }
};

} // namespace

Q_DECLARE_METATYPE(Flag)

class TestWindowMotion : public QObject {
    Q_OBJECT
private slots:
    // A slide-transition flag hands each step to the transition, which must end on the
    // picture the step goes to, whatever the key and the flag.
    void stepsMoveWhileASlideFlagIsOn_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Flag>("flag");
        QTest::newRow("F6") << QStringList{} << F6;
        QTest::newRow("Alt+S") << QStringList{} << AltS;
        QTest::newRow("Ctrl+Alt+S") << QStringList{} << CtrlAltS;
        QTest::newRow("Ctrl+F6") << QStringList{} << CtrlF6;
        QTest::newRow("Ctrl+F4") << QStringList{} << CtrlF4;
        QTest::newRow("+slideshow2") << QStringList{"+slideshow2"} << Flag{};
        QTest::newRow("+slideshow3") << QStringList{"+slideshow3"} << Flag{};
    }
    void stepsMoveWhileASlideFlagIsOn()
    {
        QFETCH(QStringList, options);
        QFETCH(Flag, flag);
        constexpr int Count = 4;
        auto sizeOf = [](int i) { return QSize(100 + 30 * i, 70 + 10 * i); };
        auto colourOf = [](int i) { return QColor::fromHsv(i * 80, 255, 220); };
        WindowRig rig;
        // Only where each step ends counts here: the transitions run five times as fast.
        rig.keepTime(5);
        for (int i = 0; i < Count; ++i)
            rig.picture(QStringLiteral("pics/slide%1.bmp").arg(i + 1), sizeOf(i), colourOf(i));
        QVERIFY(rig.open(options + QStringList{rig.path(QStringLiteral("pics/*.bmp"))}));
        auto shows = [&](int i) {
            return rig.waitFor([&] {
                const QImage shot = rig.shot();
                // The bottom-right corner: a running slideshow puts its sign in the top-left one.
                return shot.size() == sizeOf(i) && shot.pixel(shot.width() - 4, shot.height() - 4) == colourOf(i).rgb();
            });
        };
        QVERIFY(shows(0));
        press(rig, flag);
        const struct {
            Qt::Key key;
            int shown;
        } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_End, Count - 1}, {Qt::Key_Left, Count - 2}, {Qt::Key_Home, 0}};
        for (const auto &step : steps) {
            rig.key(step.key);
            QVERIFY2(shows(step.shown), qPrintable(QString::number(step.shown)));
        }
    }

    // Each row: the flag, the step, and the order in which the two pictures stand mid-way
    // along the line of motion.
    void oldMovesOutAsNewComesIn_data()
    {
        QTest::addColumn<Flag>("flag");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QString>("midway"); // a pattern of the line while both show
        QTest::newRow("F6, Right: the next from the right") << F6 << int(Qt::Key_Right) << false << "^o+n+$";
        QTest::newRow("F6, Left at the first: the last from the left") << F6 << int(Qt::Key_Left) << false << "^n+o+$";
        QTest::newRow("Alt+S, End: the last from the right") << AltS << int(Qt::Key_End) << false << "^o+n+$";
        QTest::newRow("Ctrl+F6, PgDn: the next from below") << CtrlF6 << int(Qt::Key_PageDown) << true << "^o+n+$";
        QTest::newRow("Ctrl+Alt+S, Left: the last from above") << CtrlAltS << int(Qt::Key_Left) << true << "^n+o+$";
    }
    void oldMovesOutAsNewComesIn()
    {
        QFETCH(Flag, flag);
        QFETCH(int, step);
        QFETCH(bool, vertical);
        QFETCH(QString, midway);
        // Long enough a way to paint many frames on it, within the offscreen screen.
        TwoPictures p(vertical ? QSize(300, 560) : QSize(760, 200), {});
        QVERIFY(p.opened);
        QVERIFY(p.rig.waitFor([&] { return p.line(false) == p.all(Old); }));
        press(p.rig, flag);
        p.rig.key(Qt::Key(step));
        const QStringList seen = p.watchUntil(New, vertical);
        QCOMPARE(seen.last(), p.all(New, vertical));
        const QRegularExpression both(midway);
        const QRegularExpression whole(QStringLiteral("^(o+|n+)$"));
        int split = 0;
        qsizetype newShown = 0;
        for (const QString &line : seen) {
            // The new picture only ever gains ground: the motion never steps back.
            QVERIFY2(line.count(u'n') >= newShown, qPrintable(seen.join(u'\n')));
            newShown = line.count(u'n');
            // Every frame shows the old picture, the new one, or the two side by side with
            // nothing between them: no gap, no frame with one moved and the other not.
            QVERIFY2(whole.match(line).hasMatch() || both.match(line).hasMatch(), qPrintable(line));
            split += both.match(line).hasMatch();
        }
        QVERIFY2(split > 0, qPrintable(seen.join(u'\n')));
        QVERIFY(p.rig.waitFor([&] { return p.rig.title() == p.rig.captioned(QStringLiteral("b.bmp")); }));
    }

    // "+slideshow2" runs the slideshow with sideways transitions: End slides to the last
    // picture, and the show's first step wraps to the first one, coming in from the left.
    // The play sign shows in the top-left corner until that step.
    void slideshowStepsAndWraps()
    {
        TwoPictures p(QSize(600, 200), {QStringLiteral("+slideshow2")});
        QVERIFY(p.opened);
        Slideshow &show = p.rig.controller().slideshow();
        QVERIFY(show.isRunning());
        // The show's pace (15 s) is held off while End slides, then made short: the timer
        // starts again at the pace set.
        show.setSlideInterval(60000);
        show.resume();
        QVERIFY(p.rig.waitFor([&] { return p.line(false) == p.all(Old); }));
        p.rig.key(Qt::Key_End);
        QVERIFY(p.rig.waitFor([&] { return p.line(false) == p.all(New); }));
        // The slide's last frame can show before the flow hands over and the sign is back on
        // top: wait for the hand-over on a slow machine.
        QVERIFY(p.rig.waitFor([&] { return p.rig.shot().pixel(4, 4) != New.rgb(); }));
        show.setSlideInterval(100);
        show.resume();
        const QStringList seen = p.watchUntil(Old, false, 10000);
        QCOMPARE(seen.last(), p.all(Old));
        const QRegularExpression fromTheLeft(QStringLiteral("^o+n+$"));
        QVERIFY2(std::any_of(seen.begin(), seen.end(), [&](const QString &l) { return fromTheLeft.match(l).hasMatch(); }),
                 qPrintable(seen.join(u'\n')));
        QVERIFY(p.rig.waitFor([&] { return p.rig.shot().pixel(4, 4) == Old.rgb(); }));
        QVERIFY(show.isRunning());
    }
};

QTEST_MAIN(TestWindowMotion)
#include "tst_windowmotion.moc"
