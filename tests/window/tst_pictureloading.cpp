// Picture loading: one routine for every picture, two loaders, and a failed load that
// changes nothing on screen.
#include "app/MirrorState.h"
#include "window/PictureDecoder.h"
#include "window/PictureLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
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
    const int length = int(payload.size()) + 2;
    const QByteArray app1 = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload;
    jpeg.insert(2, app1);
    return jpeg;
}

quint32 crc32(const QByteArray &data)
{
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
    out += char(n >> 24) + QByteArray() + char(n >> 16) + char(n >> 8) + char(n);
    out += type + data;
    const quint32 c = crc32(type + data);
    out += char(c >> 24) + QByteArray() + char(c >> 16) + char(c >> 8) + char(c);
    return out;
}

// A PNG header that claims 60000 x 60000 pixels: a decompression bomb's opening.
QByteArray pngClaimingHugeSize()
{
    QByteArray ihdr;
    for (quint32 v : {60000u, 60000u})
        ihdr += char(v >> 24) + QByteArray() + char(v >> 16) + char(v >> 8) + char(v);
    ihdr += QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IEND", {});
}

// One transparent pixel.
const char transparentGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";

QImage halfTransparent()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(0, 0, 20, 20, QColor(0, 0, 255));
    return image;
}

class RecordingHost final : public PictureHost {
public:
    QStringList calls;
    QImage shown;
    QSize surface{100, 50};
    std::optional<QString> FillVariables(const QString &text) override
    {
        if (text.contains(QLatin1String("%iHour%")))
            return std::nullopt;
        return QString(text).replace(QLatin1String("%x%"), QLatin1String("expanded"));
    }
    bool GetWebJpeg(QString &address) override
    {
        calls << QStringLiteral("web ") + address;
        return true;
    }
    void setPicture(QImage &&picture) override
    {
        shown = picture;
        if (!picture.isNull())
            surface = picture.size();
        calls << QStringLiteral("picture %1x%2").arg(picture.width()).arg(picture.height());
    }
    QSize pictureSizeTwips() const override { return surface * 15; }
    void keepLoadedCopy() override { calls << QStringLiteral("keep"); }
    void dropLoadedCopy() override { calls << QStringLiteral("drop"); }
    void showWindow() override {}
    void hideDragText() override { calls << QStringLiteral("hide text"); }
    void setCaption(const QString &caption) override { calls << QStringLiteral("caption ") + caption; }
    void LoadMirrorPic(const QString &name) override { calls << QStringLiteral("flag ") + name; }
};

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
        QTest::newRow("png transparency shows white") << "a.png" << encoded(halfTransparent(), "PNG") << true << QSize(40, 20) << QRgb(0xffffffff);
        QTest::newRow("PNG in capitals too") << "a.PNG" << encoded(halfTransparent(), "PNG") << true << QSize(40, 20) << QRgb(0xffffffff);
        QTest::newRow("downloaded .tmp png over white") << "x.tmp" << encoded(halfTransparent(), "PNG") << true << QSize(40, 20) << QRgb(0xffffffff);
        QTest::newRow("downloaded .tmp jpeg") << "y.tmp" << encoded(halfTransparent(), "JPG") << true << QSize(40, 20) << QRgb(0);
        QTest::newRow("downloaded .tmp gif") << "z.tmp" << QByteArray(transparentGif, sizeof transparentGif - 1) << true << QSize(1, 1) << QRgb(0);
        QTest::newRow("EXIF orientation turns the picture") << "turned.jpg" << jpegTurnedRight(40, 20) << true << QSize(20, 40) << QRgb(0);
        QTest::newRow("no extension still loads") << "noext" << encoded(halfTransparent(), "BMP") << true << QSize(40, 20) << QRgb(0);
        QTest::newRow("corrupt jpeg fails") << "bad.jpg" << QByteArray("this is not a picture") << false << QSize() << QRgb(0);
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

    void failedLoadChangesNothing()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("bad.jpg")), "junk");
        MirrorState state;
        state.content.reset(QStringLiteral("first"));
        state.content.AppendEntry(dir.filePath(QStringLiteral("bad.jpg")));
        state.content.currentIndex = 1;
        state.pictureReady = true;
        RecordingHost host;
        PictureLoader(state, host).GetPictureURL(state.content.current().source);
        QCOMPARE(host.calls, QStringList{"drop"});
        QVERIFY(!state.pictureReady);
        QCOMPARE(state.content.current().widthTwips, 0);
    }

    void goodLoadRecordsSizeCaptionAndKeptCopy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pic_expanded.png"));
        writeBytes(path, encoded(halfTransparent(), "PNG"));
        MirrorState state;
        state.content.reset(QStringLiteral("zero"));
        state.content.AppendEntry(dir.filePath(QStringLiteral("pic_%x%.png")));
        state.content.currentIndex = 1;
        state.content.current().zoomed = true;
        state.flagWindowUsed = true;
        RecordingHost host;
        PictureLoader(state, host).GetPictureURL(state.content.current().source);
        QVERIFY(state.pictureReady);
        QCOMPARE(state.content.current().widthTwips, 600);
        QCOMPARE(state.content.current().heightTwips, 300);
        QCOMPARE(host.calls, (QStringList{"drop", "picture 40x20", "keep", "hide text",
                                          "caption Korva Dovodi -pic_%x%.png", "flag pi"}));
    }

    void entryZeroGetsItsCaptionToo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.bmp"));
        writeBytes(path, encoded(halfTransparent(), "BMP"));
        MirrorState state;
        state.content.reset(path);
        RecordingHost host;
        PictureLoader(state, host).GetPictureURL(path);
        QVERIFY(host.calls.contains(QStringLiteral("caption Korva Dovodi -a.bmp")));
    }

    void emptySourceClearsTheSurface()
    {
        MirrorState state;
        RecordingHost host;
        PictureLoader(state, host).GetPictureURL(QString());
        QVERIFY(state.pictureReady);
        QVERIFY(host.calls.contains(QStringLiteral("picture 0x0")));
    }

    void addressesGoToTheWeb_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://site/a.jpg" << true;
        QTest::newRow("ftp counts") << "ftp://site/a.jpg" << true;
        QTest::newRow("capital scheme does not") << "HTTP://site/a.jpg" << false;
    }
    void addressesGoToTheWeb()
    {
        QFETCH(QString, source);
        QFETCH(bool, web);
        MirrorState state;
        RecordingHost host;
        PictureLoader(state, host).GetPictureURL(source);
        QCOMPARE(host.calls.contains(QStringLiteral("web ") + source), web);
    }

    void failedExpansionEndsQuietly()
    {
        MirrorState state;
        state.pictureReady = true;
        RecordingHost host;
        PictureLoader(state, host).GetPictureURL(QStringLiteral("/pics/%iHour%.jpg"));
        QVERIFY(!state.pictureReady);
        QCOMPARE(host.calls, QStringList{"drop"});
    }
};

QTEST_GUILESS_MAIN(TestPictureLoading)
#include "tst_pictureloading.moc"
