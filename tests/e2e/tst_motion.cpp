// Slide transitions and the slideshow as the user sees them: the old picture moving out as
// the new one comes in, side by side in every screenshot taken meanwhile; the slideshow
// stepping and wrapping with transitions on; and the idle exit still closing the window.
#include "E2e.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace e2e;

namespace {

const QColor Old = Qt::red;
const QColor New = Qt::blue;

struct TwoPictures {
    Sandbox box;
    std::unique_ptr<Program> mirror;
    QString window;
    QSize size;

    TwoPictures(QSize pictureSize, const QStringList &options) : size(pictureSize)
    {
        box.initMain();
        QDir().mkpath(box.path(QStringLiteral("pics")));
        solid(size, Old).save(box.path(QStringLiteral("pics/a.bmp")));
        solid(size, New).save(box.path(QStringLiteral("pics/b.bmp")));
        mirror = std::make_unique<Program>(box, binPath(QStringLiteral("korvacm")),
                                           options + QStringList{box.path(QStringLiteral("pics/*.bmp"))});
        window = mirror->window();
    }
    bool showsAll(QColor colour) const
    {
        return waitFor([&] { return line(grab(window), false) == QString(lineLength(false), letter(colour)); });
    }

    static QChar letter(QColor colour) { return colour == Old ? u'o' : u'n'; }
    int lineLength(bool vertical) const { return (vertical ? size.height() : size.width()) / 8; }
    // One line through the middle of a screenshot, every eighth pixel read as 'o' (the old
    // picture), 'n' (the new one) or '?' (anything else: black, a torn or half-drawn frame).
    QString line(const QImage &shot, bool vertical) const
    {
        if (shot.size() != size)
            return QStringLiteral("size");
        QString letters;
        for (int i = 0; i < lineLength(vertical); ++i) {
            const QRgb p = vertical ? shot.pixel(size.width() / 2, i * 8 + 4) : shot.pixel(i * 8 + 4, size.height() / 2);
            letters += p == Old.rgb() ? u'o' : p == New.rgb() ? u'n' : u'?';
        }
        return letters;
    }
    // Screenshots from the key on until the new picture fills the window.
    QStringList watch(bool vertical) const
    {
        QStringList seen;
        waitFor([&] {
            seen << line(grab(window), vertical);
            return seen.last() == QString(lineLength(vertical), u'n');
        });
        return seen;
    }
};

} // namespace

class TestMotion : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    // Each row: the keys that switch the transitions on, the step, and the order in which
    // the two pictures stand mid-way along the line of motion.
    void oldMovesOutAsNewComesIn_data()
    {
        QTest::addColumn<QStringList>("flagKeys");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QString>("midway"); // a pattern of the line while both show
        QTest::newRow("F6, Right: the next from the right") << QStringList{"F6"} << "Right" << false << "^o+n+$";
        QTest::newRow("F6, Left at the first: the last from the left") << QStringList{"F6"} << "Left" << false << "^n+o+$";
        QTest::newRow("Alt+S, End: the last from the right") << QStringList{"alt+s"} << "End" << false << "^o+n+$";
        QTest::newRow("Ctrl+F6, PgDn: the next from below") << QStringList{"ctrl+F6"} << "Next" << true << "^o+n+$";
        QTest::newRow("Ctrl+Alt+S, Left: the last from above") << QStringList{"ctrl+alt+s"} << "Left" << true << "^n+o+$";
    }
    void oldMovesOutAsNewComesIn()
    {
        QFETCH(QStringList, flagKeys);
        QFETCH(QString, step);
        QFETCH(bool, vertical);
        QFETCH(QString, midway);
        // 1600 pixels across or 1000 down: 1.6 s or 1 s of motion, time for several screenshots.
        TwoPictures p(vertical ? QSize(300, 1000) : QSize(1600, 200), {});
        QVERIFY(!p.window.isEmpty());
        QVERIFY(p.showsAll(Old));
        key(p.window, flagKeys);
        key(p.window, {step});
        const QStringList seen = p.watch(vertical);
        QCOMPARE(seen.last(), QString(p.lineLength(vertical), u'n'));
        const QRegularExpression both(midway);
        const QRegularExpression whole(QStringLiteral("^(o+|n+)$"));
        int split = 0;
        qsizetype newShown = 0;
        for (const QString &line : seen) {
            // The new picture only ever gains ground: the motion never steps back.
            QVERIFY2(line.count(u'n') >= newShown, qPrintable(seen.join(u'\n')));
            newShown = line.count(u'n');
            // Every screenshot shows the old picture, the new one, or the two side by side
            // with nothing between them: no gap, no frame with one moved and the other not.
            QVERIFY2(whole.match(line).hasMatch() || both.match(line).hasMatch(), qPrintable(line));
            split += both.match(line).hasMatch();
        }
        QVERIFY2(split > 0, qPrintable(seen.join(u'\n')));
        QVERIFY(waitFor([&] { return title(p.window) == QLatin1String("Korva Dovodi -b.bmp"); }));
    }

    // "+slideshow2" runs the slideshow with sideways transitions: End slides to the last
    // picture, and the first step of the show (15 s after the start) wraps to the first one,
    // coming in from the left.
    void slideshowStepsAndWraps()
    {
        TwoPictures p(QSize(1200, 200), {QStringLiteral("+slideshow2")});
        QVERIFY(!p.window.isEmpty());
        QVERIFY(p.showsAll(Old));
        key(p.window, {QStringLiteral("End")});
        QVERIFY(waitFor([&] { return p.line(grab(p.window), false) == QString(p.lineLength(false), u'n'); }));
        // The play sign shows in the top-left corner until the show's first step.
        QVERIFY(grab(p.window).pixel(4, 4) != New.rgb());
        QStringList seen;
        QVERIFY(waitFor(
            [&] {
                seen << p.line(grab(p.window), false);
                return seen.last() == QString(p.lineLength(false), u'o');
            },
            25000));
        const QRegularExpression fromTheLeft(QStringLiteral("^o+n+$"));
        QVERIFY2(std::any_of(seen.begin(), seen.end(), [&](const QString &l) { return fromTheLeft.match(l).hasMatch(); }),
                 qPrintable(seen.join(u'\n')));
        QVERIFY(waitFor([&] { return grab(p.window).pixel(4, 4) == Old.rgb(); }));
        QVERIFY(p.mirror->running());
    }

    // The idle exit closes the window whether or not transitions are on, and after one ran.
    void idleExitClosesWithTransitionsOn()
    {
        TwoPictures p(QSize(400, 200), {QStringLiteral("t-2")});
        QVERIFY(!p.window.isEmpty());
        key(p.window, {QStringLiteral("F6"), QStringLiteral("Right")});
        QVERIFY(p.mirror->waitForExit(20000));
    }
};

QTEST_MAIN(TestMotion)
#include "tst_motion.moc"
