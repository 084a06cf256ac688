// Pictures far larger than the screen: the part shown first has the whole picture's pixels,
// only the screen's part of the window is painted, and everything that uses the picture
// itself gets the whole of it, as the usual road decodes it.
#include "base/PictureDecoder.h"
#include "base/StagedDecode.h"
#include "window/PictureView.h"

#include <QFile>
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
    // Rows are filled by direct scanline writes: with Format_RGB32 each scanline is an array of
    // QRgb, so the cast gives one word per pixel.
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed makes every call produce the same noise for the same size, so the pictures are
    // the same from run to run.
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y) & 0xff, (y * 5) & 0xff, int(random.bounded(256)));
    }
    // The solid red square from (100,100) to (299,299) puts a flat block with hard edges into the
    // noise of every test picture.
    QPainter(&image).fillRect(100, 100, 200, 200, Qt::red);
    return image;
}

// A PNG chunk with its checksum, for pictures Qt does not write itself.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    // The length field counts only the data and is written big-endian before the type.
    const quint32 length = quint32(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.append(char(length >> shift));
    chunk += type + data;
    // Bitwise CRC-32 over the type and data but not the length, as the PNG format requires: it
    // starts from all ones and is inverted at the end.
    quint32 crc = 0xffffffffu;
    for (const char byte : type + data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    // The checksum follows the data, also big-endian.
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.append(char(crc >> shift));
    return chunk;
}

// PNG stores its integers most significant byte first; for example 5000 becomes the bytes 00 00 13
// 88.
QByteArray bigEndian(quint32 value)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char(value >> shift));
    return bytes;
}

// A PNG whose rows take each of the five row filters in turn, its pixels split over many
// chunks: Qt's own writer picks the filters itself and writes the pixels in one piece.
// 'extra' bytes of data past the pixels go into the same compressed stream.
QByteArray filteredPng(const QImage &picture, int extra = 0)
{
    // Three bytes per pixel, red, green and blue with no alpha, so a 2400-pixel row holds 7200
    // bytes after its filter byte.
    const int width = picture.width(), rowBytes = 3 * width;
    QByteArray rows;
    // The row above the first row counts as all zeros, which the filters that look upward need.
    QByteArray above(rowBytes, 0);
    for (int y = 0; y < picture.height(); ++y) {
        QByteArray row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            row[3 * x] = char(qRed(pixel));
            row[3 * x + 1] = char(qGreen(pixel));
            row[3 * x + 2] = char(qBlue(pixel));
        }
        // Rows cycle through filter types 0 to 4: none, left, up, average of left and up, and
        // Paeth. Row 7, for instance, uses filter 2 and stores each byte minus the byte above it.
        const int filter = y % 5;
        rows.append(char(filter));
        for (int i = 0; i < rowBytes; ++i) {
            // a is the same channel of the pixel to the left, b the byte above and c the one
            // above-left; the first pixel of a row has no left neighbour, so a and c are 0 there.
            const int a = i >= 3 ? quint8(row[i - 3]) : 0, b = quint8(above[i]), c = i >= 3 ? quint8(above[i - 3]) : 0;
            const int p = a + b - c, pa = qAbs(p - a), pb = qAbs(p - b), pc = qAbs(p - c);
            // Paeth picks whichever of a, b and c is nearest to a + b - c, preferring a and then b
            // on ties; with a=10, b=20 and c=15, p is 15 and c wins at distance 0.
            const int paeth = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            const int predicted[] = {0, a, b, (a + b) / 2, paeth};
            // The char cast wraps the difference modulo 256, and a decoder undoes this when it
            // adds the prediction back.
            rows.append(char(quint8(row[i]) - predicted[filter]));
        }
        above = row;
    }
    // The extra bytes sit after the last row inside the same zlib stream, so the stream holds more
    // data than the rows take.
    rows.append(QByteArray(extra, 'x'));
    const QByteArray pixels = qCompress(rows).mid(4); // without Qt's length in front: a zlib stream
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Width and height go in big-endian, ahead of the fixed rest of the header.
    png += pngChunk("IHDR", bigEndian(quint32(width)) + bigEndian(quint32(picture.height()))
                                + QByteArray("\x08\x02\0\0\0", 5));
    // Matches the 5000 and 4000 dots per metre that writePicture sets on Qt-written PNGs.
    png += pngChunk("pHYs", bigEndian(5000) + bigEndian(4000) + QByteArray(1, '\x01'));
    // The compressed pixels are cut into IDAT chunks of at most 10000 bytes each, so a reader has
    // to join many chunks into one stream.
    for (qsizetype at = 0; at < pixels.size(); at += 10000)
        png += pngChunk("IDAT", pixels.mid(at, 10000));
    return png + pngChunk("IEND", {});
}

QString writePicture(const QTemporaryDir &dir, const QString &name, QSize size)
{
    const QString path = dir.filePath(name);
    // Only this exact name takes the handmade PNG with cycling filters; other PNG names come from
    // Qt's writer, and every other name is written as JPEG.
    if (name == QLatin1String("filtered.png")) {
        QFile file(path);
        // If the file cannot be opened nothing is written, but the path is still returned, so the
        // failure shows only when the test reads the file.
        if (file.open(QIODevice::WriteOnly))
            file.write(filteredPng(noisy(size.width(), size.height())));
        return path;
    }
    if (name.endsWith(QLatin1String(".png"))) {
        QImage picture = noisy(size.width(), size.height());
        picture.setDotsPerMeterX(5000);
        picture.setDotsPerMeterY(4000);
        picture.save(path, "png");
        return path;
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    const QImage picture = noisy(size.width(), size.height());
    // A name beginning with "grey" gives a single-channel JPEG of the same noise.
    writer.write(name.startsWith(QLatin1String("grey")) ? picture.convertToFormat(QImage::Format_Grayscale8) : picture);
    return path;
}

// Same as the JPEG branch of writePicture at quality 90, without the grey variant.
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
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("part");
        // A part a JPEG's start decoded ahead of the whole (none when empty).
        QTest::addColumn<QRect>("ahead");
        // Each of the four files gets the same four parts, placed against the 2400 by 1500 picture
        // the test writes.
        for (const QString &name : {QStringLiteral("big.jpg"), QStringLiteral("grey.jpg"), QStringLiteral("big.png"),
                                    QStringLiteral("filtered.png")}) {
            const QByteArray format = name.toLatin1();
            QTest::newRow(format + ", top-left corner") << name << QRect(0, 0, 640, 360) << QRect();
            // The start and size values are not multiples of 8 or 16, so the part does not line up
            // with JPEG block edges.
            QTest::newRow(format + ", centre, off the block grid") << name << QRect(1003, 611, 517, 299) << QRect();
            QTest::newRow(format + ", bottom-right edge") << name << QRect(2000, 1200, 400, 300) << QRect();
            // This part reaches 300 pixels past the right edge and 200 past the bottom, so only
            // 100 by 100 of it lies inside the picture.
            QTest::newRow(format + ", reaching past the picture") << name << QRect(2300, 1400, 400, 300) << QRect();
        }
        const QString jpeg = QStringLiteral("big.jpg");
        // The requested part lies inside the ahead rectangle: 1003 to 1520 across sits within 999
        // to 1599, and 611 to 910 down sits within 600 to 933.
        QTest::newRow("big.jpg, inside the part decoded ahead") << jpeg << QRect(1003, 611, 517, 299)
                                                               << QRect(999, 600, 600, 333);
        QTest::newRow("big.jpg, the part decoded ahead itself") << jpeg << QRect(240, 210, 1920, 1080)
                                                               << QRect(240, 210, 1920, 1080);
        // The ahead rectangle from (0,0) to (640,360) does not overlap the part asked for, yet the
        // part's pixels must still match the usual decode.
        QTest::newRow("big.jpg, beside the part decoded ahead") << jpeg << QRect(2000, 1200, 400, 300)
                                                               << QRect(0, 0, 640, 360);
    }
    void partsHaveTheWholePicturesPixels()
    {
        QFETCH(QString, name);
        QFETCH(QRect, part);
        QFETCH(QRect, ahead);
        QTemporaryDir dir;
        const QString path = writePicture(dir, name, {2400, 1500});
        auto staged = StagedDecode::start(path, {640, 480}, ahead);
        QVERIFY(staged);
        QCOMPARE(staged->size(), QSize(2400, 1500));
        QImage usual;
        // The reference is the usual decode over a white background, and the staged result must
        // equal it exactly, in pixels and in format.
        QVERIFY(PictureDecoder::loadOverBackground(path, 0xFFFFFFu, usual));
        // Clipping the part to the picture gives the size decodePart must return; for the row
        // reaching past the picture this is 100 by 100.
        const QRect inside = part & QRect(0, 0, 2400, 1500);
        const QImage first = staged->decodePart(part);
        QCOMPARE(first.size(), inside.size());
        // Both sides are brought to RGB32 so that only pixel values are compared here; the whole
        // picture is compared in its own format below.
        QCOMPARE(first.convertToFormat(QImage::Format_RGB32), usual.copy(inside).convertToFormat(QImage::Format_RGB32));
        const QImage whole = staged->takeWhole();
        QCOMPARE(whole, usual);
        QCOMPARE(whole.format(), usual.format());
        // One picture in memory: the part shown first is a view of the whole picture.
        QVERIFY(first.constBits() >= whole.constBits() && first.constBits() < whole.constBits() + whole.sizeInBytes());
        // The resolution must survive the staged road too; for the PNGs written here it is 5000 by
        // 4000 dots per metre.
        QCOMPARE(whole.dotsPerMeterX(), usual.dotsPerMeterX());
        QCOMPARE(whole.dotsPerMeterY(), usual.dotsPerMeterY());
    }

    // What the top-down decode cannot give comes the usual way: text after the pixels, and a
    // file that ends early, whose missing rows never hold up a part.
    void pngsTheRowsCannotFinishEndAsTheUsualRoadEnds_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("text after the pixels") << "text";
        QTest::newRow("file ends half-way through the pixels") << "cut";
        QTest::newRow("pixels that fail their checksum") << "checksum";
        QTest::newRow("more data than the pixels take") << "extra";
    }
    void pngsTheRowsCannotFinishEndAsTheUsualRoadEnds()
    {
        QFETCH(QString, damage);
        // Only the truncated file is expected to fail in the usual decode.
        const bool cut = damage == QLatin1String("cut");
        QTemporaryDir dir;
        const QString path = writePicture(dir, QStringLiteral("big.png"), {2400, 1500});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // For "cut" the second half of the file goes, end chunk included. For "text" the new chunk
        // goes in 12 bytes before the end, where the empty IEND chunk starts (4 length, 4 type and
        // 4 checksum bytes), so it follows every pixel chunk. For "checksum" one bit of the middle
        // byte is flipped. For "extra" the file is replaced by a filtered PNG carrying 4 << 20,
        // that is 4194304, surplus bytes.
        if (cut)
            bytes.truncate(bytes.size() / 2);
        else if (damage == QLatin1String("text"))
            bytes.insert(bytes.size() - 12, pngChunk("tEXt", QByteArray("Comment\0after the pixels", 25)));
        else if (damage == QLatin1String("checksum"))
            bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x10);
        else
            bytes = filteredPng(noisy(2400, 1500), 4 << 20);
        // The file was opened for reading and writing, so it is emptied before the changed bytes
        // go in; otherwise a shorter cut file would keep the old tail.
        QVERIFY(file.resize(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        auto staged = StagedDecode::start(path, {640, 480});
        QVERIFY(staged);
        QImage usual;
        const bool decodes = PictureDecoder::loadOverBackground(path, 0xFFFFFFu, usual);
        // For a flipped byte the test requires neither outcome of the usual decode; takeWhole must
        // still equal whatever that decode produced.
        if (damage != QLatin1String("checksum"))
            QCOMPARE(decodes, !cut);
        // Rows from 1400 down lie in the lower part of the picture: after a cut those rows are
        // missing and the part comes back null, while surplus data after the rows does not stop
        // the part from decoding.
        if (cut)
            QVERIFY(staged->decodePart(QRect(0, 1400, 100, 100)).isNull());
        else if (damage == QLatin1String("extra"))
            QVERIFY(!staged->decodePart(QRect(0, 1400, 100, 100)).isNull());
        // In every damage case the staged whole must equal what the usual decode gave.
        const QImage whole = staged->takeWhole();
        QCOMPARE(whole, usual);
        if (damage == QLatin1String("text")) {
            // Text stored after the pixels still reaches the whole picture, and no other keys are
            // added or lost.
            QCOMPARE(whole.text(QStringLiteral("Comment")), QStringLiteral("after the pixels"));
            QCOMPARE(whole.text(), usual.text());
        }
    }

    void onlyLargePlainPicturesAreStaged_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("staged");
        // Each row that is not staged changes one thing from a large staged case: its size,
        // transparency, text ahead of the pixels, grey pixels or the file format.
        QTest::newRow("large JPEG") << "jpeg" << QSize(2000, 1500) << true;
        QTest::newRow("JPEG within the limit") << "jpeg" << QSize(600, 400) << false;
        QTest::newRow("large opaque PNG") << "png" << QSize(2000, 1500) << true;
        QTest::newRow("PNG within the limit") << "png" << QSize(600, 400) << false;
        QTest::newRow("large PNG with transparency") << "png-alpha" << QSize(2000, 1500) << false;
        QTest::newRow("large PNG with text before the pixels") << "png-text" << QSize(2000, 1500) << false;
        QTest::newRow("large grey PNG") << "png-grey" << QSize(2000, 1500) << false;
        QTest::newRow("large bitmap") << "bmp" << QSize(2000, 1500) << false;
    }
    void onlyLargePlainPicturesAreStaged()
    {
        QFETCH(QString, format);
        QFETCH(QSize, size);
        QFETCH(bool, staged);
        QTemporaryDir dir;
        // The part before '-' is the file format, so "png-alpha" is saved as p.png by Qt's PNG
        // writer.
        const QString kind = format.section(u'-', 0, 0);
        const QString path = dir.filePath(QStringLiteral("p.") + kind);
        QImage picture = noisy(size.width(), size.height());
        if (format.endsWith(QLatin1String("-alpha")))
            picture.convertTo(QImage::Format_ARGB32);
        if (format.endsWith(QLatin1String("-text")))
            picture.setText(QStringLiteral("Title"), QStringLiteral("before the pixels"));
        if (format.endsWith(QLatin1String("-grey")))
            picture.convertTo(QImage::Format_Grayscale8);
        QVERIFY(picture.save(path, kind.toLatin1()));
        auto decode = StagedDecode::start(path, {640, 480});
        QCOMPARE(bool(decode), staged);
        if (decode)
            decode->takeWhole();
        // A file that does not exist gives no staged decode.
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
        // The view is sized to the whole picture, 3000 by 2000, and not to a part.
        QCOMPARE(view->size(), QSize(3000, 2000));
        window.resize(view->size());
        window.move(0, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window's own surface shows the picture where the screen is.
        const QRect screen = QGuiApplication::primaryScreen()->geometry() & QRect(0, 0, 3000, 2000);
        // The grab happens only after the whole picture is ready, so the pixels compared below
        // come from the whole picture.
        QVERIFY(QTest::qWaitFor([&] { return view->wholePictureReady(); }));
        // A grab gets every pixel, on the screen or not, and the picture is the whole one.
        const QImage grabbed = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(grabbed.size(), QSize(3000, 2000));
        // A pixel near the far corner must match as well as those where the screen is.
        QCOMPARE(grabbed.pixel(2900, 1900), usual.pixel(2900, 1900));
        QCOMPARE(grabbed.copy(screen), usual.copy(screen).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(view->picture(), usual);
    }

    // Where the control is larger than its picture the rest is black, and a translucent
    // picture shows over black, as the window shows it.
    void theViewIsBlackWhereThePictureDoesNotCover_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QRgb>("shown");
        QTest::newRow("opaque") << QImage::Format_RGB32 << QColor(200, 40, 40) << qRgb(200, 40, 40);
        // An alpha of 128 out of 255 over black scales each channel: 200 × 128 / 255 ≈ 100 and 40
        // × 128 / 255 ≈ 20, which is why the checks below allow one step of tolerance.
        QTest::newRow("half see-through") << QImage::Format_ARGB32 << QColor(200, 40, 40, 128) << qRgb(100, 20, 20);
        QTest::newRow("see-through") << QImage::Format_ARGB32_Premultiplied << QColor(0, 0, 0, 0) << qRgb(0, 0, 0);
    }
    void theViewIsBlackWhereThePictureDoesNotCover()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QColor, colour);
        QFETCH(QRgb, shown);
        // The 60 by 40 picture sits at the top-left of a 100 by 80 view, leaving a band of 40
        // pixels to the right and 40 below.
        QImage picture(60, 40, format);
        picture.fill(colour);
        QWidget window;
        auto *view = new PictureView(&window);
        view->setPicture(picture);
        view->resize(100, 80);
        window.resize(view->size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage grabbed = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 && qAbs(qBlue(a) - qBlue(b)) <= 1;
        };
        // (0,0) and (59,39) are the first and last pixels of the picture; when a check fails, the
        // message prints the pixel in hex.
        for (const QPoint inside : {QPoint(0, 0), QPoint(59, 39)})
            QVERIFY2(near(grabbed.pixel(inside), shown), qPrintable(QString::number(grabbed.pixel(inside), 16)));
        // (60,0) and (0,40) are the first pixels just past the picture to the right and below, and
        // (99,79) is the view's far corner; each must be exactly black.
        for (const QPoint outside : {QPoint(60, 0), QPoint(0, 40), QPoint(99, 79)})
            QCOMPARE(grabbed.pixel(outside), qRgb(0, 0, 0));
    }

    void usersOfThePictureWaitForTheWhole()
    {
        QTemporaryDir dir;
        const QString path = writeJpeg(dir, QStringLiteral("big.jpg"), {3000, 2000});
        QImage usual;
        QVERIFY(PictureDecoder::loadStandard(path, usual));
        // The view is never shown in this test.
        PictureView view;
        auto staged = StagedDecode::start(path, {640, 480});
        QVERIFY(staged);
        view.setStagedPicture(std::move(*staged));
        // Asked at once, before any paint: the answer is the whole picture, not a part.
        QCOMPARE(view.picture(), usual);
        // Once picture() has returned the whole, the view reports it ready without the event loop
        // having run.
        QVERIFY(view.wholePictureReady());
    }
};

QTEST_MAIN(TestStagedPicture)
#include "tst_stagedpicture.moc"
