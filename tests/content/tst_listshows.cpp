// What each list source shows, as the navigator announces it: one announcement per show,
// fitted once, and always of the entry that is current by then, so the picture's size is
// recorded on the entry it belongs to.
#include "FakeListHost.h"
#include "Fixture.h"
#include "content/ListSources.h"

#include <QSignalSpy>
#include <QTest>

using namespace fixture;

class TestListShows : public QObject {
    Q_OBJECT
private slots:
    void oneAnnouncementPerShow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        // Each announcement as "<Fit|NoFit|FitOnly> <source>"; "@" is the fixture folder.
        QTest::addColumn<QStringList>("shows");
        QTest::newRow("paste one picture") << "paste" << "@/a.jpg" << QStringList{"Fit @/a.jpg"};
        QTest::newRow("paste several lines") << "paste" << "@/a.jpg\r\n@/b.jpg" << QStringList{"Fit @/b.jpg"};
        QTest::newRow("paste nothing usable") << "paste" << "@/notes.txt" << QStringList{};
        QTest::newRow("folder") << "folder" << "@/pics/*.jpg" << QStringList{"Fit @/pics/c.jpg"};
        QTest::newRow("folder with nothing: the window only fits")
            << "folder" << "@/pics/*.gif" << QStringList{"FitOnly second.jpg"};
        QTest::newRow("playlist") << "playlist" << "@/list.txt" << QStringList{"Fit @/b.jpg"};
        QTest::newRow("dropped files: the last shows, then the window fits")
            << "drop" << "@/a.jpg\n@/b.jpg" << QStringList{"NoFit @/b.jpg", "FitOnly @/b.jpg"};
    }
    void oneAnnouncementPerShow()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(QStringList, shows);
        QTemporaryDir dir;
        make(dir, {"a.jpg", "b.jpg", "notes.txt", "pics/c.jpg", "pics/d.jpg"});
        write(dir.filePath("list.txt"), at(dir, "@/b.jpg\r\n@/a.jpg\r\n").toUtf8());
        NavigatedList owner;
        owner.nav.loadLines({"first.jpg", "second.jpg"});
        owner.nav.setCurrentIndex(1);
        FakeListHost host{owner.nav};
        ListSources &sources = host.listSources(owner.nav);

        QStringList announced;
        QObject::connect(&owner.nav, &Navigator::currentShown, &owner.nav,
                         [&](const QString &source, Navigator::ShowFit fit) {
                             announced << QString::fromLatin1(QMetaEnum::fromType<Navigator::ShowFit>().valueToKey(
                                              int(fit)))
                                              + u' ' + source;
                             // The entry shown is the current one as it is announced.
                             QCOMPARE(source, owner.nav.currentSource());
                         });
        const QString given = at(dir, text);
        if (action == QLatin1String("paste"))
            sources.paste(given);
        else if (action == QLatin1String("folder"))
            sources.loadImages(given, false);
        else if (action == QLatin1String("playlist"))
            sources.loadPlayList(given);
        else
            sources.dropFiles(given.split(u'\n'));
        QCOMPARE(announced, at(dir, shows));
    }
};

QTEST_GUILESS_MAIN(TestListShows)
#include "tst_listshows.moc"
