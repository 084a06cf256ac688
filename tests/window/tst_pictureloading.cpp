// Picture loading: one routine for every picture, two loaders, and a failed load that
// changes nothing on screen.
#include "SurfaceFixture.h"
#include "base/PictureDecoder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds picture files in temporary folders and checks PictureLoader's static calls and the
// fixture's loader. Helpers write bytes to a path and encode a QImage in a given format. Others
// hand-build files Qt does not write itself: a JPEG with an inserted EXIF block, a PNG whose
// header claims a huge size (with its own chunk CRCs), and a one-pixel GIF. The tests check that a
// failed loadLocal() leaves the image alone and that readAhead() reports a size only for a picture
// it decodes. They check that the fixture's loadPicture() keeps the screen and list untouched on
// failure, records twips and a caption on success, and sends lower-case http and ftp addresses to
// the web stub.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY in a helper returns from the helper only. The failure is still recorded against the
    // running test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // save() writes through the buffer into bytes. Its result is not checked.
    image.save(&buffer, format);
    return bytes;
}

// A JPEG whose EXIF orientation says "turn 90 degrees clockwise to show".
QByteArray jpegTurnedRight(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg = encoded(image, "JPG");
    const QByteArray tiff = QByteArray("MM\x00\x2a\x00\x00\x00\x08", 8) + QByteArray("\x00\x01", 2)
        + QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12) + QByteArray(4, '\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two length bytes and the payload but not the marker, hence
    // the + 2. It is written big-endian on the next line.
    const int length = int(payload.size()) + 2;
    const QByteArray app1 = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload;
    // Offset 2 is right after the JPEG's two-byte start marker, so the EXIF block becomes the
    // first segment a reader meets.
    jpeg.insert(2, app1);
    return jpeg;
}

quint32 crc32(const QByteArray &data)
{
    // A bitwise CRC-32 as PNG chunks carry it, starting from all ones. For each bit, 0u - (crc &
    // 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is XORed in
    // only then. The result is inverted at the end.
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out;
    const quint32 n = quint32(data.size());
    // Adding QByteArray() after the first char makes the rest a QByteArray concatenation, since
    // char + char alone would add the values as ints. The length is big-endian and counts the data
    // only.
    out += char(n >> 24) + QByteArray() + char(n >> 16) + char(n >> 8) + char(n);
    out += type + data;
    // The CRC covers the type and the data but not the length.
    const quint32 c = crc32(type + data);
    out += char(c >> 24) + QByteArray() + char(c >> 16) + char(c >> 8) + char(c);
    return out;
}

// A PNG header that claims 60000 x 60000 pixels: a decompression bomb's opening.
QByteArray pngClaimingHugeSize()
{
    QByteArray ihdr;
    // The width and the height, both 60000, go in as four big-endian bytes each.
    for (quint32 v : {60000u, 60000u})
        ihdr += char(v >> 24) + QByteArray() + char(v >> 16) + char(v >> 8) + char(v);
    ihdr += QByteArray("\x08\x06\x00\x00\x00", 5);
    // A few rows of pixels, so the header reads as a picture's; the rest is missing.
    const QByteArray rows = qCompress(QByteArray((60000 * 4 + 1) * 4, '\0'), 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", rows) + chunk("IEND", {});
}

// One transparent pixel.
const char transparentGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";

QImage halfTransparent()
{
    // The left 20 columns are opaque blue and the right half stays fully transparent, so pixel
    // (30, 10) shows how a loader treats transparency.
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(0, 0, 20, 20, QColor(0, 0, 255));
    return image;
}

} // namespace

class TestPictureLoading : public QObject {
    Q_OBJECT
private slots:
    void loaderRoads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("rightHalf"); // colour at (30, 10)
        // PNG bytes come out white at (30, 10) whether the name ends in .png, .PNG or .tmp.
        QTest::newRow("png transparency shows white") << "a.png" << encoded(halfTransparent(), "PNG") << true << QSize(40, 20) << QRgb(0xffffffff);
        QTest::newRow("PNG in capitals too") << "a.PNG" << encoded(halfTransparent(), "PNG") << true << QSize(40, 20) << QRgb(0xffffffff);
        QTest::newRow("downloaded .tmp png over white") << "x.tmp" << encoded(halfTransparent(), "PNG") << true << QSize(40, 20) << QRgb(0xffffffff);
        // A rightHalf of 0 skips the pixel check, so the JPEG, GIF and BMP rows check only the
        // size.
        QTest::newRow("downloaded .tmp jpeg") << "y.tmp" << encoded(halfTransparent(), "JPG") << true << QSize(40, 20) << QRgb(0);
        QTest::newRow("downloaded .tmp gif") << "z.tmp" << QByteArray(transparentGif, sizeof transparentGif - 1) << true << QSize(1, 1) << QRgb(0);
        // The EXIF turn swaps the sides, so 40 x 20 becomes 20 x 40.
        QTest::newRow("EXIF orientation turns the picture") << "turned.jpg" << jpegTurnedRight(40, 20) << true << QSize(20, 40) << QRgb(0);
        QTest::newRow("no extension still loads") << "noext" << encoded(halfTransparent(), "BMP") << true << QSize(40, 20) << QRgb(0);
        QTest::newRow("corrupt jpeg fails") << "bad.jpg" << QByteArray("this is not a picture") << false << QSize() << QRgb(0);
        // Only the first 40 bytes of a valid PNG are kept.
        QTest::newRow("truncated png fails") << "cut.png" << encoded(halfTransparent(), "PNG").left(40) << false << QSize() << QRgb(0);
        QTest::newRow("decompression bomb refused") << "bomb.png" << pngClaimingHugeSize() << false << QSize() << QRgb(0);
        QTest::newRow("empty file fails") << "empty.jpg" << QByteArray() << false << QSize() << QRgb(0);
    }
    void loaderRoads()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(QSize, size);
        QFETCH(QRgb, rightHalf);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        writeBytes(path, bytes);
        // The image starts at 7 x 7 so that a failed load can be seen to leave it untouched.
        QImage image(7, 7, QImage::Format_RGB32);
        QCOMPARE(PictureLoader::loadLocal(path, image), ok);
        if (!ok) {
            QCOMPARE(image.size(), QSize(7, 7)); // untouched
            return;
        }
        QCOMPARE(image.size(), size);
        if (rightHalf)
            QCOMPARE(image.pixel(30, 10), rightHalf);
    }

    // Once the application exists a start's picture tells the window its size only when it
    // decodes in stages (within the decoder's limits): a bomb's claimed size never.
    void surfaceSizeOnceTheScreenIsKnown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("told");
        QTest::newRow("large JPEG") << "large.jpg" << QSize(3000, 2000);
        QTest::newRow("decompression bomb") << "bomb.png" << QSize();
    }
    void surfaceSizeOnceTheScreenIsKnown()
    {
        QFETCH(QString, name);
        QFETCH(QSize, told);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // A valid size writes a real 3000 x 2000 picture. An invalid size writes the bomb, whose
        // size must never be reported.
        if (told.isValid()) {
            QImage picture(told, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            QVERIFY(picture.save(path));
        } else {
            writeBytes(path, pngClaimingHugeSize());
        }
        PictureLoader::readAhead(path);
        QCOMPARE(PictureLoader::readAheadSize(), told);
        // In both rows take gives nothing for this path, and afterwards readAheadSize() is empty,
        // so the take clears what was read ahead.
        QVERIFY(!PictureLoader::takeReadAhead(path));
        QCOMPARE(PictureLoader::readAheadSize(), QSize());
    }

    void failedLoadChangesNothing()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("bad.jpg")), "junk");
        SurfaceFixture f;
        // The surface already shows a 30 x 10 picture, and the list's second entry is a junk file.
        f.surface.setPicture(QImage(30, 10, QImage::Format_RGB32));
        f.nav.resetList(QStringLiteral("first"));
        f.nav.append(dir.filePath(QStringLiteral("bad.jpg")));
        f.nav.setCurrentIndex(1);
        f.loader.loadPicture(f.nav.currentSource());
        QVERIFY(f.calls.isEmpty());
        QVERIFY(!f.loader.pictureReady());
        QCOMPARE(f.pictureBox->picture().size(), QSize(30, 10));
        // The entry's width in twips stays 0 because nothing was recorded for the failed picture.
        QCOMPARE(f.list.current().widthTwips, 0);
    }

    void goodLoadRecordsSizeAndCaption()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pic_expanded.png"));
        writeBytes(path, encoded(halfTransparent(), "PNG"));
        SurfaceFixture f;
        f.nav.resetList(QStringLiteral("zero"));
        // The entry names pic_%x%.png while only pic_expanded.png exists, so the load succeeds
        // only once %x% is expanded.
        f.nav.append(dir.filePath(QStringLiteral("pic_%x%.png")));
        f.nav.setCurrentIndex(1);
        f.loader.loadPicture(f.nav.currentSource());
        QVERIFY(f.loader.pictureReady());
        QCOMPARE(f.pictureBox->picture().size(), QSize(40, 20));
        // 40 x 20 pixels are recorded as 600 x 300 twips, that is 15 twips a pixel.
        QCOMPARE(f.list.current().widthTwips, 600);
        QCOMPARE(f.list.current().heightTwips, 300);
        // The text is hidden before the caption is set. The caption keeps the unexpanded name from
        // the list.
        QCOMPARE(f.calls, (QStringList{"hide text", "caption Korva Dovodi -pic_%x%.png"}));
    }

    // A list names the picture on show at its first entry too; a window of one picture keeps
    // the plain caption.
    void captionAtTheFirstEntry_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("captioned");
        QTest::newRow("one picture") << 1 << false;
        QTest::newRow("a list") << 3 << true;
    }
    void captionAtTheFirstEntry()
    {
        QFETCH(int, entries);
        QFETCH(bool, captioned);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.bmp"));
        writeBytes(path, encoded(halfTransparent(), "BMP"));
        SurfaceFixture f;
        // resetList() makes the loaded file the first entry. The other entries are names that are
        // never loaded.
        f.nav.resetList(path);
        for (int i = 1; i < entries; ++i)
            f.nav.append(QStringLiteral("other%1.bmp").arg(i));
        f.loader.loadPicture(path);
        QCOMPARE(f.calls.contains(QStringLiteral("caption Korva Dovodi -a.bmp")), captioned);
    }

    void emptySourceClearsTheSurface()
    {
        SurfaceFixture f;
        f.surface.setPicture(QImage(30, 10, QImage::Format_RGB32));
        // An empty source counts as ready and leaves the surface with a null picture.
        f.loader.loadPicture(QString());
        QVERIFY(f.loader.pictureReady());
        QVERIFY(f.pictureBox->picture().isNull());
    }

    void addressesGoToTheWeb_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://site/a.png" << true;
        QTest::newRow("ftp counts") << "ftp://site/a.png" << true;
        QTest::newRow("capital scheme does not") << "HTTP://site/a.png" << false;
    }
    void addressesGoToTheWeb()
    {
        QFETCH(QString, source);
        QFETCH(bool, web);
        SurfaceFixture f;
        f.loader.loadPicture(source);
        QCOMPARE(f.web.asked.contains(source), web);
    }

    void failedExpansionEndsQuietly()
    {
        SurfaceFixture f;
        // A web picture that fails leaves the loader ready, as a settled download does.
        f.loader.loadPicture(QStringLiteral("http://site/gone.png"));
        QVERIFY(f.loader.pictureReady());
        // %iHour% cannot be expanded here. The loader is left not ready and records no call.
        f.loader.loadPicture(QStringLiteral("/pics/%iHour%.jpg"));
        QVERIFY(!f.loader.pictureReady());
        QVERIFY(f.calls.isEmpty());
    }
};

QTEST_MAIN(TestPictureLoading)
#include "tst_pictureloading.moc"
