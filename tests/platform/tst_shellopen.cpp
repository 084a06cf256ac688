// Opening documents with the desktop's program: a relative name is found in the working folder.
#include "Fakes.h"

#include <QTest>

class TestShellOpen : public QObject {
    Q_OBJECT
private slots:
    void openDocument_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("an absolute path as it is") << "/data/a b.pdf" << "/work" << QStringList{"/data/a b.pdf"};
        QTest::newRow("a relative name from the working folder") << "notes/a.txt" << "/work" << QStringList{"/work/notes/a.txt"};
        QTest::newRow("no working folder: as given") << "a.txt" << "" << QStringList{"a.txt"};
        QTest::newRow("an address is no name in the folder") << "http://h/page" << "/work" << QStringList{"http://h/page"};
        QTest::newRow("a shortcut opens like any file") << "link.lnk" << "/work" << QStringList{"/work/link.lnk"};
        QTest::newRow("a folder") << "/data/pictures" << "" << QStringList{"/data/pictures"};
        QTest::newRow("nothing to open") << "  " << "/work" << QStringList{};
    }
    void openDocument()
    {
        QFETCH(QString, document);
        QFETCH(QString, folder);
        QFETCH(QStringList, opened);
        FakeShell shell;
        shell.openDocument(document, folder);
        QCOMPARE(shell.opened, opened);
    }

    void theRealOpenerStartsXdgOpenWithOneArgument()
    {
        FakeLauncher launcher;
        XdgShellOpen shell(launcher);
        QVERIFY(shell.openDocument(QStringLiteral("a b;rm x.txt"), QStringLiteral("/work")));
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts[0].program, QStringLiteral("xdg-open"));
        QCOMPARE(launcher.starts[0].arguments, QStringList{"/work/a b;rm x.txt"});
    }
};

QTEST_GUILESS_MAIN(TestShellOpen)
#include "tst_shellopen.moc"
