// The content list and moving through it: clamping at the ends, numbers, deleting, triggers.
#include "content/Navigator.h"

#include "Fakes.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
// Records the navigator's announcements as the window takes them, and the slides asked for.
class RecordingHost final : public SlideTransition {
public:
    // Each announcement appends in the order it arrives, and the tests compare the whole list, so
    // both the order and the count of entries matter.
    QStringList calls;
    // Translates a show announcement into entries: FitOnly adds only "fit", NoFit adds only "show
    // <source>", and any other value adds both, e.g. stepping back from e2 records "show e1" then
    // "fit".
    void record(const QString &source, Navigator::ShowFit fit)
    {
        if (fit != Navigator::ShowFit::FitOnly)
            calls << QStringLiteral("show ") + source;
        if (fit != Navigator::ShowFit::NoFit)
            calls << QStringLiteral("fit");
    }
    // Records the direction as its integer value, so the tests read the directions as numbers such
    // as "slide 1".
    void slide(Direction direction) override { calls << QStringLiteral("slide %1").arg(int(direction)); }
    // Always answers false, so the navigator never sees a slide still under way when the next step
    // comes.
    bool running() const override { return false; }
};

// Builds a navigator over fakes with entries e0 to e(n-1), sets the current index, and routes its
// signals into the recording host.
struct Fixture {
    RecordingHost host;
    FakeLauncher launcher;
    FakeSettings settings;
    // Members are built in declaration order, so launcher and settings must stay above nav, which
    // takes them by reference; the splash source is what an emptied list shows.
    Navigator nav{launcher, settings, QStringLiteral("http://site/splash.jpg")};
    // Bound after nav is built, for the same ordering reason; it gives read access to the
    // navigator's list.
    const ContentList &list = nav.list();
    explicit Fixture(int entries, int current = 0)
    {
        // Using nav as the context ties the connection to the navigator's lifetime; the lambda
        // captures this, so a Fixture must not be copied or moved.
        QObject::connect(&nav, &Navigator::currentShown, &nav,
                         [this](const QString &source, Navigator::ShowFit fit) { host.record(source, fit); });
        // A removed entry adds "caption" after the show and fit entries, which the delete tests
        // check.
        QObject::connect(&nav, &Navigator::entryRemoved, &nav, [this] { host.calls << QStringLiteral("caption"); });
        // The list is reset with e0 in slot 0 and then appended to, so the number in each name
        // equals its index.
        nav.resetList(QStringLiteral("e0"));
        for (int i = 1; i < entries; ++i)
            nav.append(QStringLiteral("e%1").arg(i));
        // The tests expect empty call lists after a no-op step, so building the list and setting
        // the index must record nothing.
        nav.setCurrentIndex(current);
    }
};
} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the list size, the starting index, the step, the index expected afterwards
    // and the announcements expected; a step past either end neither moves nor shows, while first
    // and last still reload the one entry of a one-entry list.
    void steps_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("back") << 3 << 2 << "back" << 1 << QStringList{"show e1", "fit"};
        QTest::newRow("back at 0 does nothing") << 3 << 0 << "back" << 0 << QStringList{};
        QTest::newRow("forward") << 3 << 0 << "forward" << 1 << QStringList{"show e1", "fit"};
        QTest::newRow("forward at the end does nothing") << 3 << 2 << "forward" << 2 << QStringList{};
        QTest::newRow("one entry: back and forward do nothing") << 1 << 0 << "forward" << 0 << QStringList{};
        QTest::newRow("one entry: first reloads") << 1 << 0 << "first" << 0 << QStringList{"show e0", "fit"};
        QTest::newRow("one entry: last reloads") << 1 << 0 << "last" << 0 << QStringList{"show e0", "fit"};
        QTest::newRow("first") << 4 << 3 << "first" << 0 << QStringList{"show e0", "fit"};
        QTest::newRow("last") << 4 << 0 << "last" << 3 << QStringList{"show e3", "fit"};
    }
    void steps()
    {
        QFETCH(int, entries);
        QFETCH(int, current);
        QFETCH(QString, step);
        QFETCH(int, after);
        QFETCH(QStringList, calls);
        Fixture f(entries, current);
        // Any step name not matched above falls through to showLast.
        if (step == QLatin1String("back"))
            f.nav.showPrevious();
        else if (step == QLatin1String("forward"))
            f.nav.showNext();
        else if (step == QLatin1String("first"))
            f.nav.showFirst();
        else
            f.nav.showLast();
        QCOMPARE(f.nav.currentIndex(), after);
        QCOMPARE(f.host.calls, calls);
    }

    // With a transition set and a slide flag on, a step is handed to the transition instead of
    // moving; the host never changes the index, so it stays at 1 and nothing is shown.
    void transitionsTakeOverTheSteps()
    {
        Fixture f(3, 1);
        f.nav.setTransition(&f.host);
        f.nav.setSlideHorizontal(true);
        f.nav.showPrevious();
        f.nav.showNext();
        // Clearing the horizontal flag before setting the vertical one lets the vertical
        // directions be seen on their own; the two slideOrShow calls then give the same directions
        // as the vertical steps.
        f.nav.setSlideHorizontal(false);
        f.nav.setSlideVertical(true);
        f.nav.showPrevious();
        f.nav.showNext();
        f.nav.slideOrShowPrevious();
        f.nav.slideOrShowNext();
        // Expected directions: horizontal previous 1 and next 0, vertical previous 3 and next 2.
        QCOMPARE(f.host.calls, (QStringList{"slide 1", "slide 0", "slide 3", "slide 2", "slide 3", "slide 2"}));
        QCOMPARE(f.nav.currentIndex(), 1);
    }

    // With a flag on and no transition to run it, the steps must still move.
    void flagsWithoutATransitionStillStep_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("horizontal") << true << false;
        QTest::newRow("vertical") << false << true;
        QTest::newRow("both") << true << true;
    }
    // With no transition set, every step moves and announces: from 1, next gives 2, two backs give
    // 0, last gives 3, and slideOrShowPrevious gives 2.
    void flagsWithoutATransitionStillStep()
    {
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        Fixture f(4, 1);
        f.nav.setSlideHorizontal(horizontal);
        f.nav.setSlideVertical(vertical);
        f.nav.showNext();
        QCOMPARE(f.nav.currentIndex(), 2);
        f.nav.showPrevious();
        f.nav.showPrevious();
        QCOMPARE(f.nav.currentIndex(), 0);
        f.nav.showLast();
        QCOMPARE(f.nav.currentIndex(), 3);
        f.nav.slideOrShowPrevious();
        QCOMPARE(f.nav.currentIndex(), 2);
        QCOMPARE(f.host.calls, (QStringList{"show e2", "fit", "show e1", "fit", "show e0", "fit", "show e3", "fit",
                                            "show e2", "fit"}));
    }

    // The typed text after the dot is a one-based number: ".3" picks index 2, ".0" and ".1" both
    // pick 0, ".99" on five entries stops at index 4, and letters after the digits are ignored, so
    // ".2abc" picks 1.
    void advanceSlide_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index");
        QTest::newRow("dot 3 shows the third") << ".3" << 2;
        QTest::newRow("dot 0 shows the first") << ".0" << 0;
        QTest::newRow("dot 1 shows the first") << ".1" << 0;
        QTest::newRow("beyond the list shows the last") << ".99" << 4;
        QTest::newRow("text after the number") << ".2abc" << 1;
    }
    void advanceSlide()
    {
        QFETCH(QString, typed);
        QFETCH(int, index);
        Fixture f(5);
        // A trigger is set so that its absence on number jumps can be checked below.
        f.nav.setTriggerCommand(QStringLiteral("notify"));
        f.nav.goToNumber(typed);
        QCOMPARE(f.nav.currentIndex(), index);
        // No refit and no trigger when going to a number.
        QCOMPARE(f.host.calls, QStringList{QStringLiteral("show e%1").arg(index)});
        QVERIFY(f.launcher.starts.isEmpty());
    }

    // Deleting the middle of three keeps index 1, which now holds e2; deleting the last moves to
    // the new last; deleting the only entry leaves one empty slot and shows the splash given to
    // the fixture.
    void deleteEntries_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("shown");
        QTest::newRow("middle: the next one is current") << 3 << 1 << QStringList{"e0", "e2"} << 1 << "e2";
        QTest::newRow("last: the new last is current") << 3 << 2 << QStringList{"e0", "e1"} << 1 << "e1";
        QTest::newRow("only entry: empty list shows the splash") << 1 << 0 << QStringList{""} << 0 << "http://site/splash.jpg";
        QTest::newRow("down to one entry") << 2 << 0 << QStringList{"e1"} << 0 << "e1";
    }
    void deleteEntries()
    {
        QFETCH(int, entries);
        QFETCH(int, current);
        QFETCH(QStringList, left);
        QFETCH(int, after);
        QFETCH(QString, shown);
        Fixture f(entries, current);
        f.nav.setTriggerCommand(QStringLiteral("notify"));
        // Passing false removes only the list entry; these sources are not files.
        f.nav.deleteCurrent(false);
        QCOMPARE(f.list.sources(), left);
        // lastIndex follows the remaining count, e.g. 1 when two entries are left and 0 for the
        // single empty slot.
        QCOMPARE(int(f.list.lastIndex), int(left.size()) - 1);
        QCOMPARE(f.nav.currentIndex(), after);
        // The caption follows, also where the picture left is the list's only one.
        QCOMPARE(f.host.calls, (QStringList{QStringLiteral("show ") + shown, "fit", "caption"}));
        // Deleting shows the next picture without running the trigger.
        QVERIFY(f.launcher.starts.isEmpty());
    }

    void deleteWithFileMovesItToTheTrash()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data")));
        // The trash is picked from HOME and XDG_DATA_HOME, and Qt falls back to the working
        // folder when it finds none: all three point into the temporary folder, so a test
        // run never trashes into the user's trash or the source tree.
        const QByteArray home = qgetenv("HOME"), dataHome = qgetenv("XDG_DATA_HOME");
        const QString workingFolder = QDir::currentPath();
        // QVERIFY returns from the test on failure, so the guard is what restores the environment
        // and working folder on every exit path.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", home);
            qputenv("XDG_DATA_HOME", dataHome);
            QDir::setCurrent(workingFolder);
        });
        qputenv("HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString picture = dir.filePath(QStringLiteral("a.jpg"));
        QFile f(picture);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        Fixture fx(2);
        // Slot 0 is current, so replacing its source makes the real file the one deleted.
        fx.nav.setSourceAt(0, picture);
        // Passing true also removes the file behind a local source.
        fx.nav.deleteCurrent(true);
        QVERIFY(!QFile::exists(picture));
        // The trash follows the freedesktop layout under XDG_DATA_HOME: the file goes to
        // Trash/files and its record to Trash/info.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("data/Trash/files/a.jpg"))));
        QFile info(dir.filePath(QStringLiteral("data/Trash/info/a.jpg.trashinfo")));
        QVERIFY(info.open(QIODevice::ReadOnly));
        // The record's Path line holds the percent-encoded original path with "/" left unencoded,
        // ending in a line feed.
        QVERIFY(info.readAll().contains("Path=" + QUrl::toPercentEncoding(picture, "/") + '\n'));
        QCOMPARE(fx.list.sources(), QStringList{"e1"});
    }

    // A web address given to a deleting call only loses its list entry.
    void deleteWithFileLeavesAddressesAlone()
    {
        Fixture f(2);
        f.nav.setSourceAt(0, QStringLiteral("http://site/a.jpg"));
        f.nav.deleteCurrent(true);
        QCOMPARE(f.list.sources(), QStringList{"e1"});
    }

    // Where %1 is filled with the new index, a %url argument stays literal; a lone %url becomes
    // the whole source as one argument, spaces and semicolon included.
    void triggerFillsOnePlaceholderInsideItsArguments_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("index") << "notify --at=%1 %url" << QStringList{"--at=4", "%url"};
        QTest::newRow("source stays one argument") << "notify %url" << QStringList{"/my pics/a; rm -rf ~.jpg"};
        QTest::newRow("plain") << "notify now" << QStringList{"now"};
    }
    void triggerFillsOnePlaceholderInsideItsArguments()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        // Stepping forward from 3 lands on index 4, whose source is set next, so "--at=%1" becomes
        // "--at=4".
        Fixture f(6, 3);
        f.nav.setSourceAt(4, QStringLiteral("/my pics/a; rm -rf ~.jpg"));
        f.nav.setTriggerCommand(command);
        f.nav.showNext();
        // One step starts the trigger exactly once, and the first word of the command is the
        // program.
        QCOMPARE(f.launcher.starts.size(), 1);
        QCOMPARE(f.launcher.starts[0].program, QStringLiteral("notify"));
        QCOMPARE(f.launcher.starts[0].arguments, arguments);
    }

    // A new list already holds slot 0, so MaxLastIndex appends take lastIndex to 32767, the
    // largest qint16 value; the next append returns false and changes nothing.
    void fullListRefusesAppends()
    {
        ContentList list;
        for (int i = 1; i <= ContentList::MaxLastIndex; ++i)
            QVERIFY(list.append(QString()));
        QCOMPARE(int(list.lastIndex), 32767);
        QVERIFY(!list.append(QStringLiteral("one too many")));
        QCOMPARE(int(list.lastIndex), 32767);
        QCOMPARE(list.upperBound(), 32767);
    }

    // Setting lastIndex to -1 marks the list as empty; the next append refills from slot 0, drops
    // "b" from the sources and keeps slot 0's zoomStep.
    void rebuildKeepsSlotZeroFields()
    {
        ContentList list;
        list.at(0).zoomStep = 2;
        list.append(QStringLiteral("b"));
        list.lastIndex = -1;
        list.append(QStringLiteral("new"));
        QCOMPARE(list.sources(), QStringList{"new"});
        QCOMPARE(list.at(0).zoomStep, 2);
    }

    // Everything from the first "(" or "[" mark onwards is cut, but a space before the mark stays,
    // so "news (2)" gives "news ".
    void removeFileNameDuplicates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cut");
        QTest::newRow("word space (2)") << "news (2)" << "news ";
        QTest::newRow("word[1]") << "news[1]" << "news";
        QTest::newRow("[ before (") << "a[1](2)" << "a";
        QTest::newRow("plain") << "news" << "news";
    }
    void removeFileNameDuplicates()
    {
        QFETCH(QString, name);
        QFETCH(QString, cut);
        QCOMPARE(ContentList::removeDuplicateMarks(name), cut);
        // The name is also cut in place, not only returned.
        QCOMPARE(name, cut);
    }
};

// Runs every private slot without creating a GUI application.
QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
