// Large pictures decode into memory of their own (PictureMemory); what comes out must be
// exactly what Qt's own decode gives, whatever the file's kind, and such a picture must
// behave as any other image when copied, changed and converted.
#include "base/PictureDecoder.h"
#include "base/PictureMemory.h"
#include "PhotoPattern.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>


// m_dir holds the files written by decodesAsQtDoes, one per row, each named after its row.
class TestPictureMemory : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void blankPictureActsAsAnImage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::newRow("full HD") << QSize(1920, 1080) << int(QImage::Format_RGB32);
        QTest::newRow("odd width grey") << QSize(2001, 1201) << int(QImage::Format_Grayscale8);
        QTest::newRow("see-through") << QSize(1500, 900) << int(QImage::Format_ARGB32);
        QTest::newRow("small") << QSize(64, 48) << int(QImage::Format_RGB32);
    }
    void blankPictureActsAsAnImage()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QImage picture = PictureMemory::blankPicture(size, QImage::Format(format));
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.format(), QImage::Format(format));
        // Lines start on 4-byte boundaries and hold every pixel. For example, 2001 grey pixels at
        // depth 8 need 2001 bytes, so a line is at least 2004 bytes.
        QCOMPARE(picture.bytesPerLine() % 4, 0);
        QVERIFY(picture.bytesPerLine() * 8 >= size.width() * picture.depth());

        const QImage source = photoLike(size, QImage::Format(format));
        // Painting writes straight into the picture's own memory, which must then hold exactly the
        // source.
        QPainter(&picture).drawImage(0, 0, source);
        QCOMPARE(picture, source);

        // A copy is shared until one of them changes; the change stays in that one.
        QImage copy = picture;
        copy.fill(Qt::white);
        QCOMPARE(picture, source);
        QVERIFY(copy != picture);

        // convertToFormat leaves the picture as it is and gives a new image; convertTo below
        // changes the picture itself.
        const QImage converted = picture.convertToFormat(QImage::Format_RGB888);
        QCOMPARE(converted, source.convertToFormat(QImage::Format_RGB888));
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(picture, source.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void emptyOrInvalidGivesANullImage()
    {
        // A zero width or an invalid format gives a null image instead of a blank picture.
        QVERIFY(PictureMemory::blankPicture(QSize(0, 100), QImage::Format_RGB32).isNull());
        QVERIFY(PictureMemory::blankPicture(QSize(2000, 2000), QImage::Format_Invalid).isNull());
    }

    void decodesAsQtDoes_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("imageFormat");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("cutTo"); // bytes kept of the file, 0 for all of it
        const QSize large(1400, 1000); // over one 2 MB page as RGB32
        // 1400 × 1000 pixels at 4 bytes each is 5,600,000 bytes.
        QTest::newRow("colour JPEG") << "jpg" << int(QImage::Format_RGB32) << large << 0;
        QTest::newRow("grey JPEG") << "jpg" << int(QImage::Format_Grayscale8) << QSize(2300, 1001) << 0;
        // Only the first 60000 bytes are kept, so the decode stops partway through.
        QTest::newRow("cut JPEG") << "jpg" << int(QImage::Format_RGB32) << large << 60000;
        QTest::newRow("opaque PNG") << "png" << int(QImage::Format_RGB32) << large << 0;
        QTest::newRow("see-through PNG") << "png" << int(QImage::Format_ARGB32) << large << 0;
        QTest::newRow("16-bit PNG") << "png" << int(QImage::Format_RGBA64) << QSize(900, 700) << 0;
        QTest::newRow("palette PNG") << "png" << int(QImage::Format_Indexed8) << QSize(2100, 1100) << 0;
        QTest::newRow("grey PNG") << "png" << int(QImage::Format_Grayscale8) << QSize(2300, 1001) << 0;
        QTest::newRow("small JPEG") << "jpg" << int(QImage::Format_RGB32) << QSize(40, 30) << 0;
    }
    void decodesAsQtDoes()
    {
        QFETCH(QString, format);
        QFETCH(int, imageFormat);
        QFETCH(QSize, size);
        QFETCH(int, cutTo);
        QImage source = photoLike(size, QImage::Format_ARGB32);
        if (imageFormat == QImage::Format_Indexed8)
            source = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        else
            source = source.convertToFormat(QImage::Format(imageFormat));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format.toLatin1());
        writer.setQuality(90);
        QVERIFY(writer.write(source));
        if (cutTo > 0)
            bytes.truncate(cutTo);
        // The file is named after the row, with spaces made into underscores: "colour JPEG" gives
        // colour_JPEG.jpg.
        const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u'.' + format);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage expected = reader.read();
        QVERIFY(!expected.isNull());
        QImage decoded;
        // Whichever path loadStandard takes for a large picture, its format and pixels must equal
        // Qt's own decode.
        QVERIFY(PictureDecoder::loadStandard(path, decoded));
        QCOMPARE(decoded.format(), expected.format());
        QCOMPARE(decoded, expected);
    }
};

QTEST_GUILESS_MAIN(TestPictureMemory)
#include "tst_picturememory.moc"
