// Starting programs: the command line is split first and marks such as "%1" go inside the pieces,
// so nothing a filled-in value holds can change what runs.
#include "platform/ProcessLauncher.h"

#include "../e2e/support/E2e.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void split_data()
    {
        // Each row gives a command line and the pieces it splits into.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("plain") << "prog a b" << QStringList{"prog", "a", "b"};
        // Spaces and tabs both separate, and blanks at either end produce no empty piece.
        QTest::newRow("blanks collapse") << "  prog   a\tb  " << QStringList{"prog", "a", "b"};
        QTest::newRow("quoted program with spaces") << "\"/opt/My Tools/edit\" /OE x" << QStringList{"/opt/My Tools/edit", "/OE", "x"};
        // An unmatched quote takes all the rest of the line, blanks included, into one piece.
        QTest::newRow("quote left open runs to the end") << "paint \"/pics/a b.jpg" << QStringList{"paint", "/pics/a b.jpg"};
        // Quotes only group text and are dropped, so a"b c"d becomes the single piece ab cd.
        QTest::newRow("quotes join with text") << "a\"b c\"d" << QStringList{"ab cd"};
        // Inside quotes a doubled quote gives one literal quote.
        QTest::newRow("doubled quote inside quotes") << "say \"x \"\"y\"\"\"" << QStringList{"say", "x \"y\""};
        // An empty quoted pair still gives a piece, unlike plain blanks.
        QTest::newRow("empty quoted argument") << "prog \"\" z" << QStringList{"prog", "", "z"};
        // A backslash escapes nothing, so the blank after it still splits.
        QTest::newRow("backslash is ordinary") << "prog a\\ b" << QStringList{"prog", "a\\", "b"};
        // No shell reads the pieces, so substitution and operator characters stay plain text.
        QTest::newRow("shell characters stay text") << "prog $(rm) ;|&" << QStringList{"prog", "$(rm)", ";|&"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, pieces);
        QCOMPARE(ProcessLauncher::splitCommandLine(line), pieces);
    }

    void argumentValuesAreFilledAfterTheSplit()
    {
        // Marks are replaced inside each piece after the split, so %1 within --index=%1 becomes 4,
        // and a value holding blanks and a semicolon stays one argument.
        const QStringList pieces = ProcessLauncher::fillArguments(
            ProcessLauncher::splitCommandLine(QStringLiteral("notify --index=%1 %url")),
            {{QStringLiteral("%1"), QStringLiteral("4")}, {QStringLiteral("%url"), QStringLiteral("/a b/c; rm -rf ~.jpg")}});
        QCOMPARE(pieces, (QStringList{"notify", "--index=4", "/a b/c; rm -rf ~.jpg"}));
    }

    void exeEndingFindsThePlainProgram()
    {
        // A trailing .exe is dropped when looking for the program, and an unknown name resolves to
        // an empty string.
        QCOMPARE(SystemLauncher::resolveProgram(QStringLiteral("cp.exe")), SystemLauncher::resolveProgram(QStringLiteral("cp")));
        QVERIFY(!SystemLauncher::resolveProgram(QStringLiteral("cp")).isEmpty());
        QCOMPARE(SystemLauncher::resolveProgram(QStringLiteral("no-such-program-here")), QString());
    }

    void realStartKeepsAHostileNameAsOneArgument()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("from file.txt"));
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("payload");
        f.close();
        const QString target = dir.filePath(QStringLiteral("to $(touch pwned); x.txt"));
        SystemLauncher launcher;
        // %dst is not quoted in the line, yet its blanks and $( ) stay inside one argument,
        // because filling happens after the split.
        QVERIFY(launcher.startCommandLine(QStringLiteral("cp \"%src\" %dst"), WindowStyle::MinimizedFocus,
                                          {{QStringLiteral("%src"), source}, {QStringLiteral("%dst"), target}}));
        // The copy is polled for up to 5000 ms instead of checked at once.
        QVERIFY(e2e::waitFor([&] { return QFile::exists(target); }, 5000));
        // No file named pwned means the substitution in the target name was never run.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
        QVERIFY(!launcher.startCommandLine(QStringLiteral("no-such-program-here x"), WindowStyle::NormalFocus));
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
