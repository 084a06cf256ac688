// --help and --version: answered for exactly those lines, and no other line loses its meaning.
#include "app/ProgramInfo.h"

#include <QRegularExpression>
#include <QTest>

class TestProgramInfo : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("startsWith"); // empty: a start of the window
        QTest::newRow("help") << QStringList{"--help"} << "Usage: korvacm ";
        QTest::newRow("version") << QStringList{"--version"} << "korvacm ";
        QTest::newRow("nothing") << QStringList{} << "";
        QTest::newRow("a picture") << QStringList{"/pics/a.jpg"} << "";
        QTest::newRow("help with a target") << QStringList{"--help", "/pics/a.jpg"} << "";
        QTest::newRow("version after a target") << QStringList{"/pics/a.jpg", "--version"} << "";
        QTest::newRow("other case") << QStringList{"--HELP"} << "";
        QTest::newRow("short form is a target") << QStringList{"-h"} << "";
        QTest::newRow("longer word") << QStringList{"--versions"} << "";
        QTest::newRow("quoted with a space") << QStringList{"--help "} << "";
        QTest::newRow("kiosk") << QStringList{"/s"} << "";
    }
    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, startsWith);
        const auto answer = ProgramInfo::answerFor(arguments);
        QCOMPARE(answer.has_value(), !startsWith.isEmpty());
        if (answer) {
            QVERIFY2(answer->startsWith(startsWith), qPrintable(*answer));
            QVERIFY(answer->endsWith(u'\n'));
        }
    }

    void versionIsTheBuildsVersion()
    {
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(ProgramInfo::version()).hasMatch());
        QCOMPARE(*ProgramInfo::answerFor({QStringLiteral("--version")}),
                 QStringLiteral("korvacm %1\n").arg(ProgramInfo::version()));
    }
};

QTEST_GUILESS_MAIN(TestProgramInfo)
#include "tst_programinfo.moc"
