// The program opens a borderless black window the size of its picture and shows it at 1:1.
#include "E2e.h"

#include <QTest>

using namespace e2e;

class TestFirstWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    void windowTakesThePicturesSizeAndPixels()
    {
        Sandbox box;
        box.initMain();
        const QString picture = box.path(QStringLiteral("quarters.bmp"));
        QVERIFY(quarters(320, 200).save(picture));

        Program mirror(box, binPath(QStringLiteral("korvacm")), {picture});
        const QString window = mirror.window();
        QVERIFY2(!window.isEmpty(), qPrintable(mirror.stderrText()));
        // Waits until the window takes the picture's 320×200 size before its position is read.
        QVERIFY(waitFor([&] { return geometry(window).size() == QSize(320, 200); }));
        const QRect g = geometry(window);
        // Centred on the 1920×1080 screen: (1920−320)/2 = 800 and (1080−200)/2 = 440.
        QCOMPARE(g.topLeft(), QPoint((1920 - 320) / 2, (1080 - 200) / 2));
        QImage shot;
        // Grabs again until every pixel matches the saved picture, so any scaling or shift fails
        // and a paint that lags the resize is waited out.
        QVERIFY(waitFor([&] { shot = grab(window); return samePixels(shot, quarters(320, 200)); }));
    }
};

QTEST_GUILESS_MAIN(TestFirstWindow)
#include "tst_firstwindow.moc"
