// Pictures far larger than the screen: the part shown first has the whole picture's pixels,
// only the screen's part of the window is painted, and everything that uses the picture
// itself gets the whole of it.
#include "base/PictureDecoder.h"
#include "base/StagedDecode.h"
#include "window/PictureView.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Photo-like noise with sharp colour edges, so that any difference in decoding shows.
QImage noisy(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y) & 0xff, (y * 5) & 0xff, int(random.bounded(256)));
    }
    QPainter(&image).fillRect(100, 100, 200, 200, Qt::red);
    return image;
}

QString writeJpeg(const QTemporaryDir &dir, const QString &name, QSize size)
{
    const QString path = dir.filePath(name);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.write(noisy(size.width(), size.height()));
    return path;
}

} // namespace

class TestStagedPicture : public QObject {
    Q_OBJECT
private slots:
    void partsHaveTheWholePicturesPixels_data()
    {
        QTest::addColumn<QRect>("part");
        QTest::newRow("top-left corner") << QRect(0, 0, 640, 360);
        QTest::newRow("centre, off the block grid") << QRect(1003, 611, 517, 299);
        QTest::newRow("bottom-right edge") << QRect(2000, 1200, 400, 300);
        QTest::newRow("reaching past the picture") << QRect(2300, 1400, 400, 300);
    }
    void partsHaveTheWholePicturesPixels()
    {
        QFETCH(QRect, part);
        QTemporaryDir dir;
        const QString path = writeJpeg(dir, QStringLiteral("big.jpg"), {2400, 1500});
        auto staged = StagedDecode::start(path, {640, 480});
        QVERIFY(staged);
        QCOMPARE(staged->size(), QSize(2400, 1500));
        QImage usual;
        QVERIFY(PictureDecoder::loadStandard(path, usual));
        const QRect inside = part & QRect(0, 0, 2400, 1500);
        const QImage first = staged->decodePart(part);
        QCOMPARE(first.size(), inside.size());
        QCOMPARE(first.convertToFormat(QImage::Format_RGB32), usual.copy(inside).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(staged->takeWhole(), usual);
    }

    void onlyLargeUnturnedJpegsAreStaged_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("staged");
        QTest::newRow("large JPEG") << "jpeg" << QSize(2000, 1500) << true;
        QTest::newRow("JPEG within the limit") << "jpeg" << QSize(600, 400) << false;
        QTest::newRow("large PNG") << "png" << QSize(2000, 1500) << false;
    }
    void onlyLargeUnturnedJpegsAreStaged()
    {
        QFETCH(QString, format);
        QFETCH(QSize, size);
        QFETCH(bool, staged);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.") + format);
        QVERIFY(noisy(size.width(), size.height()).save(path, format.toLatin1()));
        auto decode = StagedDecode::start(path, {640, 480});
        QCOMPARE(bool(decode), staged);
        if (decode)
            decode->takeWhole();
        QVERIFY(!StagedDecode::start(dir.filePath(QStringLiteral("missing.jpg")), {640, 480}));
    }

    void theViewPaintsTheScreenFirstAndGivesTheWholeToUsers()
    {
        QTemporaryDir dir;
        const QString path = writeJpeg(dir, QStringLiteral("big.jpg"), {3000, 2000});
        QImage usual;
        QVERIFY(PictureDecoder::loadStandard(path, usual));

        QWidget window;
        auto *view = new PictureView(&window);
        auto staged = StagedDecode::start(path, {640, 480});
        QVERIFY(staged);
        view->setStagedPicture(std::move(*staged));
        QCOMPARE(view->size(), QSize(3000, 2000));
        window.resize(view->size());
        window.move(0, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window's own surface shows the picture where the screen is.
        const QRect screen = QGuiApplication::primaryScreen()->geometry() & QRect(0, 0, 3000, 2000);
        QVERIFY(QTest::qWaitFor([&] { return view->wholePictureReady(); }));
        // A grab gets every pixel, on the screen or not, and the picture is the whole one.
        const QImage grabbed = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(grabbed.size(), QSize(3000, 2000));
        QCOMPARE(grabbed.pixel(2900, 1900), usual.pixel(2900, 1900));
        QCOMPARE(grabbed.copy(screen), usual.copy(screen).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(view->picture(), usual);
    }

    void usersOfThePictureWaitForTheWhole()
    {
        QTemporaryDir dir;
        const QString path = writeJpeg(dir, QStringLiteral("big.jpg"), {3000, 2000});
        QImage usual;
        QVERIFY(PictureDecoder::loadStandard(path, usual));
        PictureView view;
        auto staged = StagedDecode::start(path, {640, 480});
        QVERIFY(staged);
        view.setStagedPicture(std::move(*staged));
        // Asked at once, before any paint: the answer is the whole picture, not a part.
        QCOMPARE(view.picture(), usual);
        QVERIFY(view.wholePictureReady());
    }
};

QTEST_MAIN(TestStagedPicture)
#include "tst_stagedpicture.moc"
