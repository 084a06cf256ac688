// Preloading on the in-process window: stepping to a neighbour that was read in the
// background shows the same pixels as reading it then, and a neighbour whose file changed
// meanwhile shows the file as it is now. The window's debug log tells which road a picture
// took.
#include "WindowRig.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>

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

// The log's lines, from whichever thread writes them.
QMutex logLock;
QString logged;
QtMessageHandler previousHandler = nullptr;
void keepLine(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        QMutexLocker locker(&logLock);
        logged += text + u'\n';
    }
    // The debug lines are only read here; the rest goes where the test's output goes.
    if (previousHandler && type != QtDebugMsg)
        previousHandler(type, context, text);
}
QString takeLog()
{
    QMutexLocker locker(&logLock);
    return std::exchange(logged, QString());
}

} // namespace

class TestWindowPreloading : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("korva.window.debug=true"));
        previousHandler = qInstallMessageHandler(keepLine);
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void rightAndLeftShowPreloadedNeighbours()
    {
        WindowRig rig;
        const QStringList paths{rig.save(QStringLiteral("pics/a1.bmp"), detailed(200, 150, 1, false)),
                                rig.save(QStringLiteral("pics/a2.jpg"), detailed(240, 160, 2, false), "JPG", 80),
                                rig.save(QStringLiteral("pics/a3.png"), detailed(180, 170, 3, true))};
        takeLog();
        QVERIFY(rig.open({rig.path(QStringLiteral("pics/*.*"))}));
        QString log;
        const auto seen = [&](const QString &line) {
            return rig.waitFor([&] {
                log += takeLog();
                return log.contains(line);
            });
        };
        QVERIFY(rig.waitFor([&] { return samePixels(rig.shot(), expected(paths[0])); }));

        // Right twice and Left once, each time to a neighbour read beforehand.
        const QList<std::pair<Qt::Key, int>> steps{{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}};
        for (const auto &[step, index] : steps) {
            QVERIFY2(seen(QStringLiteral("preloaded ") + paths[index]), qPrintable(log));
            log.clear();
            rig.key(step);
            QVERIFY2(seen(QStringLiteral("showing the preloaded ") + paths[index]), qPrintable(log));
            QVERIFY(rig.waitFor([&] { return samePixels(rig.shot(), expected(paths[index])); }));
        }

        // The next picture is read, then its file is replaced: Right shows the new one.
        QVERIFY2(seen(QStringLiteral("preloaded ") + paths[2]), qPrintable(log));
        QVERIFY(detailed(150, 190, 9, true).save(paths[2] + QStringLiteral(".new"), "PNG"));
        QVERIFY(QFile::remove(paths[2]));
        QVERIFY(QFile::rename(paths[2] + QStringLiteral(".new"), paths[2]));
        log.clear();
        rig.key(Qt::Key_Right);
        QVERIFY(rig.waitFor([&] { return samePixels(rig.shot(), expected(paths[2])); }));
        QVERIFY(!(log + takeLog()).contains(QStringLiteral("showing the preloaded ") + paths[2]));
    }
};

QTEST_MAIN(TestWindowPreloading)
#include "tst_windowpreloading.moc"
