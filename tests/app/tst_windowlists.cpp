// Keys to their commands and the ways users fill the list, on the in-process window: each
// picture has its own size and colour, so the painted window tells which one is on, and the
// caption names it.
#include "Fixture.h"
#include "WindowRig.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int Count = 3;
constexpr int DocumentsFolder = 5;
QSize sizeOf(int i) { return QSize(120 + 40 * i, 80 + 10 * i); }
QColor colourOf(int i) { return QColor::fromHsv(i * 100, 255, 230); }

void writePictures(const WindowRig &rig, const QString &folder, const QString &prefix = QStringLiteral("pic"))
{
    for (int i = 0; i < Count; ++i)
        rig.picture(folder + QStringLiteral("/%1%2.bmp").arg(prefix).arg(i + 1), sizeOf(i), colourOf(i));
}

// The window has the picture's size and its colour.
bool shows(const WindowRig &rig, int i)
{
    return rig.waitFor([&] {
        const QImage shot = rig.shot();
        return shot.size() == sizeOf(i) && shot.pixel(5, 5) == colourOf(i).rgb();
    });
}

bool captioned(const WindowRig &rig, const QString &name)
{
    return rig.waitFor([&] { return rig.title() == rig.captioned(name); });
}

} // namespace

class TestWindowLists : public QObject {
    Q_OBJECT
private slots:
    // Main keys move through the list; a picture number (".", digits, Enter; or three
    // characters without Enter) loads its picture and leaves the window's size alone.
    void mainKeysMoveThroughTheList()
    {
        WindowRig rig;
        writePictures(rig, QStringLiteral("pics"), QStringLiteral("slide"));
        QVERIFY(rig.open({rig.path(QStringLiteral("pics/*.bmp"))}));
        QVERIFY(shows(rig, 0));
        rig.key(Qt::Key_Right);
        QVERIFY(shows(rig, 1));
        QVERIFY(captioned(rig, QStringLiteral("slide2.bmp")));
        rig.key(Qt::Key_End);
        QVERIFY(shows(rig, 2));
        QVERIFY(captioned(rig, QStringLiteral("slide3.bmp")));
        rig.key(Qt::Key_Left);
        QVERIFY(shows(rig, 1));
        rig.key(Qt::Key_Home);
        QVERIFY(shows(rig, 0));

        auto colourOn = [&](int i) { return rig.waitFor([&] { return rig.shot().pixel(3, 3) == colourOf(i).rgb(); }); };
        rig.keys({Qt::Key_Period, Qt::Key_3, Qt::Key_Return});
        QVERIFY(colourOn(2));
        QVERIFY(captioned(rig, QStringLiteral("slide3.bmp")));
        rig.keys({Qt::Key_Period, Qt::Key_0, Qt::Key_2});
        QVERIFY(colourOn(1));
        QVERIFY(captioned(rig, QStringLiteral("slide2.bmp")));
        QCOMPARE(rig.window->size(), sizeOf(0));
    }

    // Each way of naming pictures on the command line: the picture shown first, a key, the
    // picture it goes to, and the caption then (when given).
    void commandLinesFillTheList_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "@" is the fixture folder
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("then");
        QTest::addColumn<QString>("caption");
        QTest::newRow("folder pattern") << QStringList{"@/pics/*.bmp"} << 0 << int(Qt::Key_Right) << 1 << "pic2.bmp";
        // Hidden folders stay out.
        QTest::newRow("sub-folders with /s") << QStringList{"@/tree/*.bmp", "/s"} << 0 << int(Qt::Key_End) << 2
                                             << "deep3.bmp";
        QTest::newRow("playlist with CRLF lines") << QStringList{"@/list.txt"} << 2 << int(Qt::Key_Right) << 0 << "";
        // /sys, like /srv, /snap or /storage, begins with "/s": a path there is no option.
        QTest::newRow("path under /sys") << QStringList{"@/pics/pic1.bmp", "/sys/..@/pics/pic2.bmp"} << 0
                                         << int(Qt::Key_Right) << 1 << "";
        QTest::newRow("quoted paths with spaces")
            << QStringList{"@/my pics/a pic2.bmp", "@/my pics/a pic3.bmp"} << 1 << int(Qt::Key_Right) << 2 << "";
    }
    void commandLinesFillTheList()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, first);
        QFETCH(int, key);
        QFETCH(int, then);
        QFETCH(QString, caption);
        WindowRig rig;
        writePictures(rig, QStringLiteral("pics"));
        writePictures(rig, QStringLiteral("tree/a"), QStringLiteral("deep"));
        writePictures(rig, QStringLiteral("tree/.hidden"), QStringLiteral("deep"));
        writePictures(rig, QStringLiteral("my pics"), QStringLiteral("a pic"));
        const QString list = rig.path(QStringLiteral("list.txt"));
        fixture::write(list, (rig.path(QStringLiteral("pics/pic3.bmp")) + QStringLiteral("\r\n")
                              + rig.path(QStringLiteral("pics/pic1.bmp")) + QStringLiteral("\r\n"))
                                 .toUtf8());
        for (QString &argument : arguments)
            argument.replace(u'@', rig.dir.path());

        QVERIFY(rig.open(arguments));
        QVERIFY(shows(rig, first));
        rig.key(Qt::Key(key));
        QVERIFY(shows(rig, then));
        if (!caption.isEmpty())
            QVERIFY2(captioned(rig, caption), qPrintable(rig.title()));
        // A playlist is read, never rewritten or removed.
        QVERIFY(QFile::exists(list));
    }

    // Several files: the caption names the picture on show, and still does once deletions
    // leave one entry.
    void severalFilesCaptionThePictureOnShow()
    {
        WindowRig rig;
        writePictures(rig, QStringLiteral("pics"));
        QStringList files;
        for (int i = 1; i <= Count; ++i)
            files << rig.path(QStringLiteral("pics/pic%1.bmp").arg(i));
        QVERIFY(rig.open(files));
        const struct {
            Qt::Key key; // 0: none, the start
            int shown;
        } steps[] = {{Qt::Key(0), 0}, {Qt::Key_End, 2}, {Qt::Key_Home, 0}, {Qt::Key_Delete, 1}, {Qt::Key_Delete, 2}};
        for (const auto &step : steps) {
            if (step.key)
                rig.key(step.key);
            QVERIFY(shows(rig, step.shown));
            QVERIFY2(captioned(rig, QStringLiteral("pic%1.bmp").arg(step.shown + 1)), qPrintable(rig.title()));
        }
        // Delete takes the entry, never the file.
        QVERIFY(QFile::exists(files[0]) && QFile::exists(files[1]));
    }

    // A file that does not load changes nothing on screen, the caption included.
    void corruptFileLeavesThePreviousPicture()
    {
        WindowRig rig;
        writePictures(rig, QStringLiteral("pics"));
        fixture::write(rig.path(QStringLiteral("pics/pic2.bmp")), "BM this is no bitmap at all");
        QVERIFY(rig.open({rig.path(QStringLiteral("pics/*.bmp"))}));
        QVERIFY(shows(rig, 0));
        QVERIFY(captioned(rig, QStringLiteral("pic1.bmp")));
        rig.key(Qt::Key_Right);
        QVERIFY(shows(rig, 0));
        QCOMPARE(rig.title(), rig.captioned(QStringLiteral("pic1.bmp")));
        rig.key(Qt::Key_Right);
        QVERIFY(shows(rig, 2));
    }

    // Ctrl+S opens the save strip (the pictures are wider than it): typed spaces become
    // underscores and the typed extension .txt, a bare name goes to the documents folder's
    // own subfolder, made on first use; a new window reloads the list as a playlist.
    void ctrlSSavesAListThatReloadsAsAPlaylist()
    {
        WindowRig saving;
        saving.system.folders[DocumentsFolder] = saving.path(QStringLiteral("home/Documents"));
        QStringList pictures;
        for (int i = 0; i < 3; ++i)
            pictures << saving.picture(QStringLiteral("pics/pic%1.bmp").arg(i + 1), {320 + 20 * i, 120},
                                       QColor::fromHsv(i * 100, 255, 230));
        QDir().mkpath(saving.path(QStringLiteral("lists")));
        QVERIFY(saving.open({saving.path(QStringLiteral("pics/*.bmp"))}));
        QVERIFY(saving.activate());
        auto saveAs = [&](const QString &name) {
            saving.key(Qt::Key_S, Qt::ControlModifier);
            QCoreApplication::processEvents();
            saving.key(Qt::Key_A, Qt::ControlModifier);
            saving.type(name);
            saving.key(Qt::Key_Return);
        };
        saveAs(saving.path(QStringLiteral("lists/my trip.m3u")));
        const QString listFile = saving.path(QStringLiteral("lists/my_trip.txt"));
        QVERIFY2(saving.waitFor([&] { return QFile::exists(listFile); }), "the list was not saved");
        QCOMPARE(fixture::read(listFile), (pictures.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        QCOMPARE(QDir(saving.path(QStringLiteral("lists"))).entryList(QDir::Files), QStringList{QStringLiteral("my_trip.txt")});

        saveAs(QStringLiteral("second"));
        const QString second = saving.path(QStringLiteral("home/Documents/Korva Dovodi/second.txt"));
        QVERIFY2(saving.waitFor([&] { return QFile::exists(second); }), "the list was not saved in the default folder");
        QCOMPARE(fixture::read(second), fixture::read(listFile));
        delete saving.window.data();

        WindowRig reloading;
        QVERIFY(reloading.open({listFile}));
        QVERIFY(reloading.waitFor([&] { return reloading.shot().size() == QSize(320, 120); }));
        reloading.key(Qt::Key_End);
        QVERIFY(captioned(reloading, QStringLiteral("pic3.bmp")));
        QVERIFY(reloading.waitFor([&] { return reloading.shot().size() == QSize(360, 120); }));
    }
};

QTEST_MAIN(TestWindowLists)
#include "tst_windowlists.moc"
