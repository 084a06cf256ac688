// Opening documents with the desktop's program: the target is one argument of xdg-open, so
// no shell ever reads its blanks or semicolons.
#include "Fakes.h"

#include <QTest>

class TestShellOpen : public QObject {
    Q_OBJECT
private slots:
    void theRealOpenerStartsXdgOpenWithOneArgument()
    {
        FakeLauncher launcher;
        XdgShellOpen shell(launcher);
        QVERIFY(shell.open(QStringLiteral("/work/a b;rm x.txt")));
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts[0].program, QStringLiteral("xdg-open"));
        QCOMPARE(launcher.starts[0].arguments, QStringList{"/work/a b;rm x.txt"});
    }
};

QTEST_GUILESS_MAIN(TestShellOpen)
#include "tst_shellopen.moc"
