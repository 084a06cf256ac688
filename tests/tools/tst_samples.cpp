// The sample painter: it paints into the folder it is given (the demo's four, or a mixed set
// of a given count), and an option it is given is never taken for a folder to make.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each row runs the built korva-samples program in a fresh temporary working folder, then checks
// its exit code, which stream carries the usage text, and which files it made.
class TestSamples : public QObject {
    Q_OBJECT
private slots:
    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // "out": usage opens standard output, as for help with exit code 0. "err": usage appears
        // in standard error, with exit code 2. Empty: usage appears in neither stream.
        QTest::addColumn<QString>("usageOn"); // "out", "err"
        QTest::addColumn<QStringList>("made");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "out" << QStringList{};
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "out" << QStringList{};
        QTest::newRow("another option") << QStringList{"--out"} << 2 << "err" << QStringList{};
        QTest::newRow("no folder") << QStringList{} << 2 << "err" << QStringList{};
        QTest::newRow("a folder") << QStringList{"pics"} << 0 << ""
                                  << QStringList{"pics/1-sunrise.jpg", "pics/2-tiles.jpg", "pics/3-badge.png", "pics/4-tower.jpg"};
        // The leading "./" makes the argument a folder name starting with a dash rather than an
        // option.
        QTest::newRow("a folder named like an option") << QStringList{"./-x"} << 0 << ""
                                                       << QStringList{"-x/1-sunrise.jpg", "-x/2-tiles.jpg", "-x/3-badge.png", "-x/4-tower.jpg"};
        QTest::newRow("--mixed without a count") << QStringList{"--mixed", "many", "pics"} << 2 << "err" << QStringList{};
        QTest::newRow("--mixed none") << QStringList{"--mixed", "0", "pics"} << 2 << "err" << QStringList{};
        // The sixth is a GIF's source, left in pics/gif-sources/ for a converter; the eighth
        // is a camera-sized JPEG.
        QTest::newRow("--mixed") << QStringList{"--mixed", "10", "pics"} << 0 << ""
                                 << QStringList{"pics/p0001.jpg", "pics/p0002.jpg", "pics/p0003.png", "pics/p0004.jpg",
                                                "pics/p0005.png", "pics/p0007.jpg", "pics/p0008.jpg", "pics/p0009.webp",
                                                "pics/p0010.jpg"};
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, usageOn);
        QFETCH(QStringList, made);
        QTemporaryDir dir;
        QProcess painter;
        painter.setWorkingDirectory(dir.path());
        painter.start(QStringLiteral(KORVA_BIN_DIR "/korva-samples"), arguments);
        QVERIFY(painter.waitForFinished(30000));
        QCOMPARE(painter.exitCode(), exitCode);
        const QByteArray out = painter.readAllStandardOutput(), err = painter.readAllStandardError();
        QCOMPARE(out.startsWith("usage: korva-samples FOLDER"), usageOn == QLatin1String("out"));
        QCOMPARE(err.contains("usage: korva-samples FOLDER"), usageOn == QLatin1String("err"));
        QStringList found;
        // Lists files only one folder deep, sorted by name, so files at the top level or further
        // down are not counted.
        for (const QString &folder : QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &file : QDir(dir.filePath(folder)).entryList(QDir::Files, QDir::Name))
                found << folder + u'/' + file;
        QCOMPARE(found, made);
        if (made.isEmpty())
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestSamples)
#include "tst_samples.moc"
