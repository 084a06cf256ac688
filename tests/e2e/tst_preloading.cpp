// Stepping to a neighbour that was read in the background shows the same pixels as reading
// it then, and a neighbour whose file changed meanwhile shows the file as it is now.
#include "E2e.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>

using namespace e2e;

namespace {

// A picture with detail in it, so a decode that differs in any way shows.
QImage detailed(int width, int height, int seed, bool transparent)
{
    QImage image(width, height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 7 + seed * 40) & 255, (y * 5 + x) & 255, (x * y + seed) & 255,
                                       transparent && x > width / 2 ? (y * 3) & 255 : 255));
    return image;
}

// What the window shows for a file: read as the program reads it, a PNG over white.
QImage expected(const QString &path)
{
    QImage image(path);
    if (path.endsWith(QLatin1String(".png"))) {
        QImage over(image.size(), QImage::Format_RGB32);
        over.fill(Qt::white);
        QPainter(&over).drawImage(0, 0, image);
        return over;
    }
    return image;
}

} // namespace

class TestPreloading : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    void rightAndLeftShowPreloadedNeighbours()
    {
        Sandbox box;
        box.initMain();
        box.env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korva.window.debug=true"));
        QDir().mkpath(box.path(QStringLiteral("pics")));
        const QStringList paths{box.path(QStringLiteral("pics/a1.bmp")), box.path(QStringLiteral("pics/a2.jpg")),
                                box.path(QStringLiteral("pics/a3.png"))};
        QVERIFY(detailed(200, 150, 1, false).save(paths[0]));
        QVERIFY(detailed(240, 160, 2, false).save(paths[1], "JPG", 80));
        QVERIFY(detailed(180, 170, 3, true).save(paths[2]));

        Program mirror(box, binPath(QStringLiteral("korvacm")), {box.path(QStringLiteral("pics/*.*"))});
        const QString window = mirror.window();
        QString log;
        const auto logged = [&](const QString &line) {
            return waitFor([&] {
                log += mirror.stderrText();
                return log.contains(line);
            });
        };
        QVERIFY(waitFor([&] { return samePixels(grab(window), expected(paths[0])); }));

        // Right twice and Left once, each time to a neighbour read beforehand.
        const QList<std::pair<QString, int>> steps{{QStringLiteral("Right"), 1}, {QStringLiteral("Right"), 2},
                                                   {QStringLiteral("Left"), 1}};
        for (const auto &[step, index] : steps) {
            QVERIFY2(logged(QStringLiteral("preloaded ") + paths[index]), qPrintable(log));
            log.clear();
            key(window, {step});
            QVERIFY2(logged(QStringLiteral("showing the preloaded ") + paths[index]), qPrintable(log));
            QVERIFY(waitFor([&] { return samePixels(grab(window), expected(paths[index])); }));
        }

        // The next picture is read, then its file is replaced: Right shows the new one.
        QVERIFY2(logged(QStringLiteral("preloaded ") + paths[2]), qPrintable(log));
        QVERIFY(detailed(150, 190, 9, true).save(paths[2] + QStringLiteral(".new"), "PNG"));
        QVERIFY(QFile::remove(paths[2]));
        QVERIFY(QFile::rename(paths[2] + QStringLiteral(".new"), paths[2]));
        log.clear();
        key(window, {QStringLiteral("Right")});
        QVERIFY(waitFor([&] { return samePixels(grab(window), expected(paths[2])); }));
        QVERIFY(!(log + mirror.stderrText()).contains(QStringLiteral("showing the preloaded ") + paths[2]));
    }
};

QTEST_MAIN(TestPreloading)
#include "tst_preloading.moc"
