// The neighbours read in the background: used when stepped to, within their budget, never
// stale, dropped when the window moves away, and never in the way of the picture on show.
#include "SurfaceFixture.h"
#include "window/Preloader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Exercises Preloader, which decodes listed files in the background through a decoder function and
// hands each picture over once by take(). keepOnly() names the paths to hold, and waitForIdle()
// lets the background work finish before counts are read. CountingDecoder wraps
// PictureLoader::loadLocal() and records, under a shared mutex, each file it is asked for, so a
// reused picture can be told from one read again. The tests cover hand-over, skipped sources,
// budgets, changed files, moving on, a slow decode, and stepping through the fixture's navigator.
QImage pattern(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The left half is opaque colour, the lower-right quarter is half-transparent green and the
    // rest is transparent, so flattening and alpha handling both show in the pixels.
    p.fillRect(0, 0, width / 2, height, colour);
    p.fillRect(width / 2, height / 2, width / 2, height / 2, QColor(10, 200, 30, 128));
    return image;
}

void save(const QImage &image, const QString &path)
{
    QVERIFY(image.save(path));
}

bool decodeAsTheWindow(const QString &path, QImage &into)
{
    return PictureLoader::loadLocal(path, into);
}

// Decodes as the window does and counts what it was asked to read.
struct CountingDecoder {
    // Shared pointers let the decoder, which runs on the background thread, and count(), which
    // runs on the test thread, use the same list and mutex even after the struct is copied.
    std::shared_ptr<QMutex> lock = std::make_shared<QMutex>();
    std::shared_ptr<QStringList> read = std::make_shared<QStringList>();

    Preloader::Decoder decoder() const
    {
        // The lambda captures copies of the shared pointers, not this. It records the name before
        // decoding, so a failed decode still counts.
        return [lock = lock, read = read](const QString &path, QImage &into) {
            {
                // The inner scope releases the lock before decoding, so count() is not blocked for
                // a whole decode.
                QMutexLocker guard(lock.get());
                *read << QFileInfo(path).fileName();
            }
            return PictureLoader::loadLocal(path, into);
        };
    }
    int count(const QString &name) const
    {
        QMutexLocker guard(lock.get());
        return int(read->count(name));
    }
};

} // namespace

class TestPreloader : public QObject {
    Q_OBJECT
private slots:
    void preloadedPictureIsHandedOverOnce()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.png"));
        const QString b = dir.filePath(QStringLiteral("b.jpg"));
        save(pattern(40, 30, Qt::red), a);
        save(pattern(50, 20, Qt::blue), b);
        CountingDecoder counting;
        Preloader preloader(counting.decoder());

        preloader.keepOnly({a, b});
        preloader.waitForIdle();
        // Both pictures are held only after waitForIdle(). Each take then removes its picture, so
        // the second take is empty and bytesHeld() ends at 0.
        QCOMPARE(preloader.picturesHeld(), 2);
        for (const QString &path : {a, b}) {
            QImage expected;
            QVERIFY(PictureLoader::loadLocal(path, expected));
            const std::optional<QImage> taken = preloader.take(path);
            QVERIFY(taken);
            QCOMPARE(*taken, expected);
            // Handed over, not kept: the window holds the only copy.
            QVERIFY(!preloader.take(path));
        }
        QCOMPARE(preloader.bytesHeld(), 0);
        QCOMPARE(counting.count(QStringLiteral("a.png")), 1);
        // Each file was decoded exactly once, by the background reads.
        QCOMPARE(counting.count(QStringLiteral("b.jpg")), 1);
    }

    void onlyPlainLocalFilesArePreloaded_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("preloaded");
        QTest::newRow("local file") << "pic.png" << true;
        QTest::newRow("web address") << "http://127.0.0.1:9/pic.png" << false;
        QTest::newRow("template variable") << "%x%pic.png" << false;
        QTest::newRow("missing file") << "absent.png" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("not a picture") << "junk.png" << false;
    }
    void onlyPlainLocalFilesArePreloaded()
    {
        QFETCH(QString, source);
        QFETCH(bool, preloaded);
        QTemporaryDir dir;
        save(pattern(8, 8, Qt::red), dir.filePath(QStringLiteral("pic.png")));
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        QFile junk(dir.filePath(QStringLiteral("junk.png")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        // Only the web row keeps its source as given. Every other name becomes a path in the
        // temporary folder, where pic.png, the folder and junk.png exist and absent.png does not.
        const QString path = source.startsWith(QLatin1String("http")) ? source : dir.filePath(source);

        CountingDecoder counting;
        Preloader preloader(counting.decoder());
        preloader.keepOnly({path});
        preloader.waitForIdle();
        QCOMPARE(bool(preloader.take(path)), preloaded);
        // Whether the picture was taken or skipped, nothing is left held afterwards.
        QCOMPARE(preloader.bytesHeld(), 0);
    }

    void budgetDropsPictures_data()
    {
        // Each picture is 100 x 100 at four bytes a pixel: 40,000 bytes.
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<int>("mostPictures");
        QTest::addColumn<QStringList>("held");
        // Three 40,000-byte pictures are listed. 80,000 bytes hold a and b, and 79,999 hold only
        // a. A limit of one picture holds only a despite a large budget, and 39,999 bytes hold
        // none. In each row the held pictures are a prefix of the list.
        QTest::newRow("both fit") << qint64(80000) << 2 << QStringList{"a.bmp", "b.bmp"};
        QTest::newRow("bytes for one") << qint64(79999) << 2 << QStringList{"a.bmp"};
        QTest::newRow("one picture at most") << qint64(1000000) << 1 << QStringList{"a.bmp"};
        QTest::newRow("none fits") << qint64(39999) << 2 << QStringList{};
    }
    void budgetDropsPictures()
    {
        QFETCH(qint64, budget);
        QFETCH(int, mostPictures);
        QFETCH(QStringList, held);
        QTemporaryDir dir;
        for (const QString name : {"a.bmp", "b.bmp", "c.bmp"}) {
            QImage image(100, 100, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            save(image, dir.filePath(name));
        }
        Preloader preloader(decodeAsTheWindow, budget, mostPictures);
        preloader.keepOnly({dir.filePath("a.bmp"), dir.filePath("b.bmp"), dir.filePath("c.bmp")});
        preloader.waitForIdle();
        // The budget is never exceeded, even in the rows where a picture is dropped.
        QVERIFY(preloader.bytesHeld() <= budget);
        QCOMPARE(preloader.picturesHeld(), held.size());
        for (const QString name : {"a.bmp", "b.bmp", "c.bmp"})
            QCOMPARE(bool(preloader.take(dir.filePath(name))), held.contains(name));
    }

    void changedFileIsNotServedStale_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("rewritten with another size") << "grow";
        QTest::newRow("rewritten in place, same size, later time") << "same size";
        QTest::newRow("replaced by a rename") << "rename";
        QTest::newRow("removed") << "remove";
    }
    void changedFileIsNotServedStale()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pic.bmp"));
        save(pattern(20, 20, Qt::red), path);
        Preloader preloader(decodeAsTheWindow);
        preloader.keepOnly({path});
        preloader.waitForIdle();
        QCOMPARE(preloader.picturesHeld(), 1);

        // Each change happens after the picture is held. take() must then give nothing and drop
        // the stale picture, so it compares against the file as it is now.
        if (change == QLatin1String("grow")) {
            save(pattern(30, 20, Qt::blue), path);
        } else if (change == QLatin1String("same size")) {
            QFile file(path);
            const QDateTime before = QFileInfo(path).lastModified();
            save(pattern(20, 20, Qt::blue), path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The bytes keep their size, so only the modification time, set 2 seconds past the old
            // one, shows the rewrite.
            QVERIFY(file.setFileTime(before.addSecs(2), QFileDevice::FileModificationTime));
        } else if (change == QLatin1String("rename")) {
            const QString other = dir.filePath(QStringLiteral("other.bmp"));
            save(pattern(20, 20, Qt::blue), other);
            // rename() puts a new file behind the same path, so the name is unchanged while the
            // file behind it is new.
            QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
        } else {
            QVERIFY(QFile::remove(path));
        }
        QVERIFY(!preloader.take(path));
        QCOMPARE(preloader.bytesHeld(), 0);
    }

    void movingAwayDropsPictures()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (const QString name : {"a.png", "b.png", "c.png"}) {
            paths << dir.filePath(name);
            save(pattern(16, 16, Qt::red), paths.last());
        }
        CountingDecoder counting;
        Preloader preloader(counting.decoder());
        preloader.keepOnly({paths[0], paths[1]});
        preloader.waitForIdle();
        // Both files are 16 x 16, so half the total is one picture's bytes.
        const qint64 one = preloader.bytesHeld() / 2;

        // One step on: b stays as it was read, a goes, c comes.
        preloader.keepOnly({paths[2], paths[1]});
        preloader.waitForIdle();
        QCOMPARE(preloader.bytesHeld(), 2 * one);
        // b was read once in all: keepOnly() kept the picture it had rather than reading it again.
        QCOMPARE(counting.count(QStringLiteral("b.png")), 1);
        QVERIFY(!preloader.take(paths[0]));
        QVERIFY(preloader.take(paths[1]));
        QVERIFY(preloader.take(paths[2]));

        // A list with nothing to preload drops everything.
        preloader.keepOnly({paths[0]});
        preloader.waitForIdle();
        // The empty list drops a at once, and the checks that follow need no waitForIdle().
        preloader.keepOnly({});
        QCOMPARE(preloader.bytesHeld(), 0);
        QCOMPARE(preloader.picturesHeld(), 0);
    }

    void slowNeighbourDoesNotHoldTheOther()
    {
        QTemporaryDir dir;
        const QString slow = dir.filePath(QStringLiteral("slow.png"));
        const QString other = dir.filePath(QStringLiteral("other.png"));
        save(pattern(8, 8, Qt::red), slow);
        save(pattern(8, 8, Qt::blue), other);
        // started signals that the slow decode has begun, and release holds that decode until the
        // test lets it go.
        auto started = std::make_shared<QSemaphore>();
        auto release = std::make_shared<QSemaphore>();
        Preloader preloader([=](const QString &path, QImage &into) {
            if (path.endsWith(QLatin1String("slow.png"))) {
                started->release();
                release->acquire();
            }
            return PictureLoader::loadLocal(path, into);
        });
        preloader.keepOnly({slow, other});
        // From here the background is inside the slow decode, with the other file still waiting.
        started->acquire();
        // The other waits behind the slow one: asking for it gives nothing at once, and the
        // caller reads it itself.
        QVERIFY(!preloader.take(other));
        release->release();
        preloader.waitForIdle();
        // Once released, only the slow picture is held. The other one, asked for while it waited,
        // is not read into the preloader afterwards.
        QCOMPARE(preloader.picturesHeld(), 1);
        QVERIFY(preloader.take(slow));
    }

    void steppingShowsPreloadedNeighbourPixels()
    {
        // Through the window's loader: a PNG flattened over white, a JPEG turned by nothing,
        // a bitmap. Stepping forward and back gives the pixels a plain load gives.
        QTemporaryDir dir;
        QStringList paths;
        paths << dir.filePath(QStringLiteral("a.png")) << dir.filePath(QStringLiteral("b.jpg"))
              << dir.filePath(QStringLiteral("c.bmp"));
        save(pattern(40, 30, Qt::red), paths[0]);
        save(pattern(36, 24, Qt::blue), paths[1]);
        save(pattern(20, 44, Qt::yellow), paths[2]);

        SurfaceFixture f;
        // startAppends() begins a fresh list. Index 0 is loaded directly, and each step then waits
        // for the preloader before moving.
        f.nav.startAppends();
        for (const QString &path : paths)
            f.nav.append(path);
        f.nav.setCurrentIndex(0);
        f.loader.loadPicture(paths[0]);
        for (const int step : {1, 1, -1, -1}) {
            f.loader.preloader().waitForIdle();
            // At least one neighbour is held before each step, so the step can be served from the
            // preloader.
            QVERIFY(f.loader.preloader().picturesHeld() >= 1);
            if (step > 0)
                f.nav.showNext();
            else
                f.nav.showPrevious();
            QImage expected;
            QVERIFY(PictureLoader::loadLocal(paths[f.nav.currentIndex()], expected));
            // Both images are converted to RGB32, so a preloaded and a plainly loaded picture
            // compare by their pixels whatever format each arrives in.
            QCOMPARE(f.pictureBox->picture().convertToFormat(QImage::Format_RGB32),
                     expected.convertToFormat(QImage::Format_RGB32));
            QCOMPARE(f.pictureBox->size(), expected.size());
        }
        // Only the neighbours of the first entry are held: the next one.
        f.loader.preloader().waitForIdle();
        // The steps 1, 1, -1, -1 end at index 0 again, and index 0 has only one neighbour.
        QCOMPARE(f.loader.preloader().picturesHeld(), 1);
    }
};

QTEST_MAIN(TestPreloader)
#include "tst_preloader.moc"
