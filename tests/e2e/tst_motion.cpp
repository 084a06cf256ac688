// The idle exit still ends the process with slide transitions on. The transitions and the
// slideshow themselves are tested on the in-process window (tests/app/tst_windowmotion.cpp).
#include "CodedPictures.h"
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
    // One line through the middle of a screenshot.
    QString line(const QImage &shot, bool vertical) const { return coded::transitionLine(shot, size, vertical, Old, New); }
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
