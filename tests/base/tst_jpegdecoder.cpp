// Plain JPEG files decode without Qt's plugins, and must come out exactly as Qt's own decoder
// gives them: pixels, format, resolution. Files with anything more (orientation, comments)
// are left to Qt's decoder, so what it reads from them is kept.
#include "base/JpegDecoder.h"
#include "base/PictureDecoder.h"
#include "PhotoPattern.h"
#include "TurnedJpeg.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>


// m_dir is one temporary folder shared by every row; each row writes its own file name into it.
class TestJpegDecoder : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void decodesAsQtDoes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        // "plain" says whether JpegDecoder::plainSize should recognise the file; a comment or an
        // orientation turns it away.
        QTest::addColumn<bool>("plain");
        QTest::newRow("colour") << "colour" << QSize(1400, 1000) << true;
        // Neither side is a multiple of 8, so the decoder must handle blocks that are only partly
        // filled.
        QTest::newRow("odd size") << "colour" << QSize(333, 17) << true;
        QTest::newRow("grey") << "grey" << QSize(801, 601) << true;
        QTest::newRow("progressive") << "progressive" << QSize(640, 480) << true;
        QTest::newRow("best quality, no subsampling") << "quality100" << QSize(640, 480) << true;
        QTest::newRow("with a resolution") << "dpi" << QSize(320, 200) << true;
        // Only the first third of the file is kept; the header still gives the full size, and Qt's
        // decoder still gives an image.
        QTest::newRow("cut short") << "cut" << QSize(1400, 1000) << true;
        QTest::newRow("with a comment") << "comment" << QSize(320, 200) << false;
        QTest::newRow("turned by its orientation") << "turned" << QSize(320, 200) << false;
    }
    void decodesAsQtDoes()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(bool, plain);
        QImage source = photoLike(size);
        if (kind == QLatin1String("grey"))
            source = source.convertToFormat(QImage::Format_Grayscale8);
        if (kind == QLatin1String("dpi")) {
            // The two resolutions differ, so a swap of x and y would be caught.
            source.setDotsPerMeterX(11811);
            source.setDotsPerMeterY(5906);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        // Quality 85 for every row but "quality100".
        writer.setQuality(kind == QLatin1String("quality100") ? 100 : 85);
        if (kind == QLatin1String("progressive"))
            writer.setProgressiveScanWrite(true);
        if (kind == QLatin1String("comment"))
            writer.setText(QStringLiteral("Description"), QStringLiteral("a note"));
        QVERIFY(writer.write(source));
        if (kind == QLatin1String("cut"))
            bytes.truncate(bytes.size() / 3);
        if (kind == QLatin1String("turned"))
            bytes = withOrientationSix(bytes);
        const QString path = m_dir.filePath(kind + QString::number(size.width()) + QStringLiteral(".jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        // plainSize has a value only for a plain file, and then it is the size written by the
        // encoder.
        QCOMPARE(JpegDecoder::plainSize(path).has_value(), plain);
        if (plain)
            QCOMPARE(*JpegDecoder::plainSize(path), size);

        QImageReader reader(path);
        // Auto-transform applies any orientation, so the expected image is the one loadStandard
        // must give.
        reader.setAutoTransform(true);
        const QImage expected = reader.read();
        QVERIFY(!expected.isNull());
        if (kind == QLatin1String("turned"))
            QCOMPARE(expected.size(), size.transposed());
        QImage decoded;
        // loadStandard must match Qt in format, pixels, both resolutions and text keys, whichever
        // decoder it uses for the file.
        QVERIFY(PictureDecoder::loadStandard(path, decoded));
        QCOMPARE(decoded.format(), expected.format());
        QCOMPARE(decoded, expected);
        QCOMPARE(decoded.dotsPerMeterX(), expected.dotsPerMeterX());
        QCOMPARE(decoded.dotsPerMeterY(), expected.dotsPerMeterY());
        QCOMPARE(decoded.textKeys(), expected.textKeys());
    }

    void leavesOtherFilesAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The PNG signature, an empty file, three JPEG start bytes and some text: none is a JPEG
        // that can be decoded.
        QTest::newRow("a PNG named .jpg") << QByteArray("\x89PNG\r\n\x1a\n", 8);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a JPEG's first bytes only") << QByteArray("\xFF\xD8\xFF", 3);
        QTest::newRow("text") << QByteArray("just words\n");
    }
    void leavesOtherFilesAlone()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QStringLiteral("other.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QVERIFY(!JpegDecoder::plainSize(path));
        QImage untouched(4, 4, QImage::Format_RGB32);
        untouched.fill(Qt::red);
        QImage into = untouched;
        // A file that is not plain must give NotPlain and leave the image passed in exactly as it
        // was.
        QCOMPARE(JpegDecoder::decodePlain(path, into, 1024), JpegDecoder::Result::NotPlain);
        QCOMPARE(into, untouched);
    }
};

QTEST_GUILESS_MAIN(TestJpegDecoder)
#include "tst_jpegdecoder.moc"
