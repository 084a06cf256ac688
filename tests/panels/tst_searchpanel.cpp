// The image search panel over real (offscreen) widgets: the check-box rules, the pattern a
// search builds from the word, folder and type, what a search that finds nothing leaves,
// and the window's size while the panel is open.
#include "../content/FakeListHost.h"
#include "Fixture.h"
#include "SurfaceFixture.h"

#include "content/ListSources.h"
#include "panels/SearchPanel.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {
// Keys under which the fixture enters its three folders in system.folders; the chosenFolder checks
// below show that the documents, desktop and pictures boxes resolve to these entries.
constexpr int Documents = 5, Desktop = 16, Pictures = 39;
const QString Hint = QStringLiteral("Search for image content ...");
} // namespace

// Builds a panel over a shown window whose folders all lie under one fresh temporary directory, so
// each test starts from the same defaults and can compare chosenFolder with dir.filePath.
struct PanelFixture : SurfaceFixture {
    QTemporaryDir dir;
    // Members initialise in declaration order, so host, lists and settings must stay above panel,
    // whose constructor is handed references to them.
    FakeListHost host{nav};
    ListSources &lists = host.listSources(nav);
    FakeSettings settings;
    SearchPanel panel{{window, *pictureBox, surface, lists, settings, system, QStringLiteral("http://site/mirror")}};

    PanelFixture()
    {
        // These are only paths under the empty temporary directory; nothing exists there until a
        // test creates files with fixture::make.
        system.folders[Documents] = dir.filePath(QStringLiteral("docs"));
        system.folders[Desktop] = dir.filePath(QStringLiteral("desk"));
        system.folders[Pictures] = dir.filePath(QStringLiteral("pics"));
        // An 800x600 picture is larger than the panel both ways (a 700x500 picture already is, see
        // windowSizeWhileOpen), so by default the window keeps the picture size while the panel is
        // open.
        pictureBox->resize(800, 600);
        surface.fitWindow();
        window.show();
    }
    // The found pointer is dereferenced unchecked, so a misspelt name crashes the test instead of
    // failing a check.
    QCheckBox &box(const char *name) { return *panel.findChild<QCheckBox *>(QLatin1String(name)); }
    QToolButton &button(const char *name) { return *panel.findChild<QToolButton *>(QLatin1String(name)); }
    // Clicks a box as the user does, one name after another.
    void click(const QStringList &names)
    {
        // click() toggles the box and emits its signals as a real click does, so the panel's rules
        // run after each name, and the order matters: korvaPixBox then desktopBox gives another
        // folder than desktopBox alone.
        for (const QString &name : names)
            panel.findChild<QCheckBox *>(name)->click();
    }
    // True when the search closed the panel, which the tests take as images found; a search
    // without hits leaves the panel open.
    bool search(const QString &word)
    {
        panel.searchBox().setText(word);
        panel.runSearch();
        return !panel.isVisible();
    }
};

class TestSearchPanel : public QObject {
    Q_OBJECT
private slots:
    // A fresh panel is closed, and opening it shows the defaults: an empty box with the hint,
    // Documents with KorvaPix, JPEG only, subfolders allowed and the custom path field disabled.
    void opensWithItsTextsAndTheDocumentsFolder()
    {
        PanelFixture f;
        QVERIFY(!f.panel.searchPanelVisible());
        f.panel.openSearchPanel();
        QVERIFY(f.panel.searchPanelVisible());
        QCOMPARE(f.panel.searchBox().text(), QString());
        QCOMPARE(f.panel.searchBox().placeholderText(), Hint);
        QCOMPARE(f.panel.searchBox().toolTip(), QStringLiteral("Enter single word, no spaces"));
        QCOMPARE(f.panel.statusLine().text(), QStringLiteral("To learn more shortcuts visit http://site/mirror"));
        // The KorvaPix part is appended because korvaPixBox starts ticked.
        QCOMPARE(f.panel.chosenFolder(), f.dir.filePath(QStringLiteral("docs/KorvaPix")));
        QVERIFY(f.box("documentsBox").isChecked());
        QVERIFY(f.box("korvaPixBox").isChecked() && f.box("jpegBox").isChecked() && !f.box("pngBox").isChecked());
        QVERIFY(f.box("subFoldersBox").isEnabled());
        QVERIFY(!f.panel.pathBox().isEnabled());
        QCOMPARE(f.button("searchButton").toolTip(), QStringLiteral("Search & Preview"));
        QCOMPARE(f.panel.palette().color(QPalette::Window), QColor(192, 192, 255));
    }

    // Each row gives the boxes clicked in order, every box ticked afterwards (defaults included)
    // and the folder then chosen.
    void checkBoxRules_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("checked");   // every box ticked afterwards
        QTest::addColumn<QString>("folder");        // relative to the fixture
        // PNG and JPEG exclude each other when ticked, yet unticking JPEG ticks nothing else.
        QTest::newRow("PNG unticks JPEG") << QStringList{"pngBox"} << QStringList{"documentsBox", "korvaPixBox", "pngBox"}
                                          << "docs/KorvaPix";
        QTest::newRow("both types may be off") << QStringList{"jpegBox"} << QStringList{"documentsBox", "korvaPixBox"}
                                               << "docs/KorvaPix";
        // Folder boxes act as one group: desktop then pictures leaves only pictures, and the first
        // click already cleared documents.
        QTest::newRow("a folder unticks the others")
            << QStringList{"desktopBox", "picturesBox"} << QStringList{"jpegBox", "korvaPixBox", "picturesBox"} << "pics/KorvaPix";
        // A second click unticks the desktop box, but the folder stays on desk and documents is
        // not ticked again.
        QTest::newRow("unticking a folder keeps it") << QStringList{"desktopBox", "desktopBox"}
                                                     << QStringList{"jpegBox", "korvaPixBox"} << "desk/KorvaPix";
        // Unticking korvaPixBox takes effect only at the next folder click: alone it leaves
        // docs/KorvaPix, followed by desktopBox it gives plain desk.
        QTest::newRow("KorvaPix counts when a folder is clicked")
            << QStringList{"korvaPixBox", "desktopBox"} << QStringList{"desktopBox", "jpegBox"} << "desk";
        QTest::newRow("KorvaPix alone changes nothing yet")
            << QStringList{"korvaPixBox"} << QStringList{"documentsBox", "jpegBox"} << "docs/KorvaPix";
    }
    void checkBoxRules()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, checked);
        QFETCH(QString, folder);
        PanelFixture f;
        f.panel.openSearchPanel();
        f.click(clicks);
        QStringList ticked;
        // findChildren also reaches subFoldersBox and customBox, and its order is not the row's,
        // hence both lists are sorted before comparing.
        for (const QCheckBox *b : f.panel.findChildren<QCheckBox *>())
            if (b->isChecked())
                ticked << b->objectName();
        ticked.sort();
        checked.sort();
        QCOMPARE(ticked, checked);
        QCOMPARE(f.panel.chosenFolder(), f.dir.filePath(folder));
    }

    // With customBox ticked the stored path fills the field, the field is enabled and the folder
    // boxes are disabled.
    void customPathIsRememberedWhenTicked()
    {
        PanelFixture f;
        f.settings.values[QStringLiteral("Dovodi.SearchPath")] = QStringLiteral("/stored");
        f.panel.openSearchPanel();
        f.click({"customBox"});
        QCOMPARE(f.panel.pathBox().text(), QStringLiteral("/stored"));
        QVERIFY(f.panel.pathBox().isEnabled());
        QVERIFY(!f.box("documentsBox").isEnabled() && !f.box("desktopBox").isEnabled());
        // Typed afterwards: used, but kept only once the box is ticked again.
        f.panel.pathBox().setText(QStringLiteral("/typed"));
        // Typing alone does not write the setting; after customBox is unticked and ticked again
        // the typed path is stored.
        QCOMPARE(f.settings.values.value(QStringLiteral("Dovodi.SearchPath")), QStringLiteral("/stored"));
        f.click({"customBox"});
        QVERIFY(!f.panel.pathBox().isEnabled());
        QVERIFY(f.box("documentsBox").isEnabled());
        f.click({"customBox"});
        QCOMPARE(f.settings.values.value(QStringLiteral("Dovodi.SearchPath")), QStringLiteral("/typed"));
    }

    // Each row gives the clicks before the search, the word, and the expected sources in the
    // list's own order.
    void searchFindsTheWordInTheChosenFolder_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("found"); // relative to the fixture, in list order
        // The word matches inside a name, so a cat.jpg and cats.jpg are found, while cat.png has
        // the wrong type and pics/cat.jpg lies outside the chosen folder.
        QTest::newRow("jpeg by default") << QStringList{} << "cat" << QStringList{"docs/KorvaPix/a cat.jpg", "docs/KorvaPix/cats.jpg"};
        QTest::newRow("png") << QStringList{"pngBox"} << "cat" << QStringList{"docs/KorvaPix/cat.png"};
        // With neither type box ticked the search still looks for JPEG files.
        QTest::newRow("no type is jpeg") << QStringList{"jpegBox"} << "cat" << QStringList{"docs/KorvaPix/a cat.jpg", "docs/KorvaPix/cats.jpg"};
        // A word with a dot still matches with text on both sides of it, as in ab.x1.jpg.
        QTest::newRow("a dotted word stays wrapped") << QStringList{} << "b.x" << QStringList{"docs/KorvaPix/ab.x1.jpg"};
        // With subFoldersBox ticked, sub/dog2.jpg is found but .hidden/dog3.jpg is not.
        QTest::newRow("subfolders, not hidden ones")
            << QStringList{"subFoldersBox"} << "dog" << QStringList{"docs/KorvaPix/dog.jpg", "docs/KorvaPix/sub/dog2.jpg"};
        // With KorvaPix unticked first, the pictures box chooses pics itself, where cat.jpg lies
        // at the top level.
        QTest::newRow("another folder") << QStringList{"korvaPixBox", "picturesBox"} << "cat" << QStringList{"pics/cat.jpg"};
    }
    void searchFindsTheWordInTheChosenFolder()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, word);
        QFETCH(QStringList, found);
        PanelFixture f;
        // bird.jpg matches none of the words and shows that only matching names are listed.
        fixture::make(f.dir, {"docs/KorvaPix/a cat.jpg", "docs/KorvaPix/cats.jpg", "docs/KorvaPix/cat.png",
                              "docs/KorvaPix/dog.jpg", "docs/KorvaPix/ab.x1.jpg", "docs/KorvaPix/sub/dog2.jpg",
                              "docs/KorvaPix/.hidden/dog3.jpg", "docs/KorvaPix/bird.jpg", "pics/cat.jpg"});
        f.panel.openSearchPanel();
        f.click(clicks);
        QVERIFY(f.search(word));
        QStringList listed;
        // lastIndex is inclusive, hence the <= bound.
        for (int i = 0; i <= f.list.lastIndex; ++i)
            listed << f.list.at(i).source;
        for (QString &p : found)
            p = f.dir.filePath(p);
        QCOMPARE(listed, found);
        // After a search with hits, navigation stands on the first hit and the host shows it.
        QCOMPARE(f.nav.currentIndex(), 0);
        QCOMPARE(f.host.shown().value(0), found.first());
        QCOMPARE(f.panel.searchBox().text(), word);
        QVERIFY(f.panel.searchBox().isEnabled());
    }

    void aSearchThatFindsNothingWaitsForTheNextOpening()
    {
        PanelFixture f;
        fixture::make(f.dir, {"docs/KorvaPix/cat.jpg"});
        f.panel.openSearchPanel();
        // No hits keep the panel open and swap the word for a message.
        QVERIFY(!f.search(QStringLiteral("zebra")));
        QCOMPARE(f.panel.searchBox().text(), QStringLiteral("No images found...Press Esc"));
        QVERIFY(!f.panel.searchBox().isEnabled() && !f.button("searchButton").isEnabled());
        QVERIFY(f.host.shown().isEmpty());
        // Enter again searches for nothing, not for the message.
        f.panel.runSearch();
        QCOMPARE(f.panel.searchBox().text(), QStringLiteral("No images found...Press Esc"));
        f.panel.closeSearchPanel();
        // Reopening brings back the searched word and enables the box and the button again.
        f.panel.openSearchPanel();
        QCOMPARE(f.panel.searchBox().text(), QStringLiteral("zebra"));
        QVERIFY(f.panel.searchBox().isEnabled() && f.button("searchButton").isEnabled());
    }

    void theHintIsNothingToSearchFor()
    {
        PanelFixture f;
        // A file named after the hint exists, so a search taking the hint as its word would find
        // it; nothing shown proves it was not taken.
        fixture::make(f.dir, {"docs/KorvaPix/Search for image content ... .jpg", "docs/KorvaPix/any.jpg"});
        f.panel.openSearchPanel();
        // The box taking the focus keeps the hint: nothing is typed yet.
        QFocusEvent focus(QEvent::FocusIn);
        // sendEvent delivers the focus-in at once, without the window needing to be active.
        QCoreApplication::sendEvent(&f.panel.searchBox(), &focus);
        QCOMPARE(f.panel.searchBox().text(), QString());
        f.panel.runSearch();
        QVERIFY(f.panel.isVisible());
        QVERIFY(f.host.shown().isEmpty());
        QVERIFY(f.panel.searchBox().isEnabled());
    }

    // Each row gives the picture box size and whether the window takes the panel's size while it
    // is open.
    void windowSizeWhileOpen_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("takesPanelSize");
        QTest::newRow("smaller both ways") << QSize(120, 90) << true;
        // One dimension smaller than the panel is enough: 200 is narrower than the panel though
        // 500 is not lower.
        QTest::newRow("narrower only") << QSize(200, 500) << true;
        QTest::newRow("larger both ways") << QSize(700, 500) << false;
    }
    void windowSizeWhileOpen()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, takesPanelSize);
        PanelFixture f;
        // Resized and refitted before opening, so the window starts at the picture size.
        f.pictureBox->resize(picture);
        f.surface.fitWindow();
        f.panel.openSearchPanel();
        const QSize panel = f.panel.size();
        if (takesPanelSize) {
            QCOMPARE(f.window.size(), panel);
            QCOMPARE(f.panel.pos(), QPoint(0, 0));
        } else {
            QCOMPARE(f.window.size(), picture);
            // Otherwise the panel is centred with integer halves, e.g. a 300x200 panel on a
            // 700x500 picture would sit at (200, 150).
            QCOMPARE(f.panel.pos(), QPoint((picture.width() - panel.width()) / 2, (picture.height() - panel.height()) / 2));
        }
        f.panel.closeSearchPanel();
        QVERIFY(!f.panel.isVisible());
        // Closing gives back the picture size to both the window and the picture box.
        QCOMPARE(f.window.size(), picture);
        QCOMPARE(f.pictureBox->size(), picture);
    }
};

QTEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"
