// A start on one picture reads it before the application exists, and tells the window the
// size to ready its surface for: only for a picture of about a screen's size, turned as it
// shows.
#include "window/PictureLoader.h"

#include "TurnedJpeg.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestReadAhead : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void toldSizeBeforeTheApplication_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("written");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<QSize>("told");
        QTest::newRow("full HD") << "hd.jpg" << QSize(1920, 1080) << false << QSize(1920, 1080);
        QTest::newRow("turned by its orientation") << "turned.jpg" << QSize(1200, 800) << true << QSize(800, 1200);
        QTest::newRow("over twice full HD") << "large.jpg" << QSize(4000, 3000) << false << QSize();
    }
    void toldSizeBeforeTheApplication()
    {
        QFETCH(QString, name);
        QFETCH(QSize, written);
        QFETCH(bool, turned);
        QFETCH(QSize, told);
        const QString path = m_dir.filePath(name);
        QImage picture(written, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "jpeg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(turned ? withOrientationSix(bytes) : bytes);
        file.close();

        PictureLoader::readAhead(path);
        QCOMPARE(PictureLoader::readAheadSize(), told);
        // The picture itself is handed over once decoded (it may still wait for its turn).
        const std::optional<QImage> read = PictureLoader::takeReadAhead(path);
        QVERIFY(!read || (told.isValid() && read->size() == told));
        // Taken once: nothing is told afterwards.
        QCOMPARE(PictureLoader::readAheadSize(), QSize());
    }
};

QTEST_APPLESS_MAIN(TestReadAhead)
#include "tst_readahead.moc"
