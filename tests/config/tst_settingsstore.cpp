// The settings store shared with the main application and the site addresses.
#include "config/MeetingPoints.h"
#include "config/ShareIni.h"
#include "config/Sites.h"
#include "config/SettingsStore.h"

#include "Fakes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each slot works in a fresh temporary folder, so no slot sees another's values. Two
// FileSettingsStore objects on one path stand for two programs sharing the same file.
class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    // A key never written reads as an empty string. number() gives 0 for text with no number in
    // it, and surrounding spaces do not stop a number being read, so " 41 " gives 41.
    void absentReadsEmptyAndNonNumericReadsZero()
    {
        QTemporaryDir dir;
        FileSettingsStore store(dir.filePath(QStringLiteral("s.conf")));
        QCOMPARE(store.value(QStringLiteral("Nothing")), QString());
        store.setValue(QStringLiteral("Count"), QStringLiteral("twelve"));
        QCOMPARE(store.number(QStringLiteral("Count")), 0);
        store.setValue(QStringLiteral("Count"), QStringLiteral(" 41 "));
        QCOMPARE(store.number(QStringLiteral("Count")), 41);
    }

    // Each store must see the other's latest write on every read. Each write must also merge into
    // the file rather than overwrite the keys the writer did not set itself.
    void anotherWritersValuesAreSeenAndKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.conf"));
        FileSettingsStore mine(path);
        FileSettingsStore theirs(path);
        mine.setValue(QStringLiteral("Addon.Dovodi.ID"), QStringLiteral("1234"));
        QCOMPARE(theirs.value(QStringLiteral("Addon.Dovodi.ID")), QStringLiteral("1234"));
        theirs.setValue(QStringLiteral("Version"), QStringLiteral("9.0"));
        // mine writes after theirs set Version. The two checks below show this write kept Version,
        // and that mine's earlier ID is still in the file.
        mine.setValue(QStringLiteral("Addon.Dovodi.LastRun"), QStringLiteral("20261213"));
        QCOMPARE(mine.value(QStringLiteral("Version")), QStringLiteral("9.0"));
        QCOMPARE(theirs.value(QStringLiteral("Addon.Dovodi.ID")), QStringLiteral("1234"));
    }

    // The values hold characters a settings file could read as syntax or trim away: separators, a
    // leading at sign, surrounding spaces and non-Latin letters.
    void awkwardValuesSurviveTheRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("commas") << "a, b,c";
        QTest::newRow("semicolon and equals") << "x;y=z";
        QTest::newRow("leading at sign") << "@share";
        QTest::newRow("spaces around") << "  padded  ";
        QTest::newRow("non-latin") << QString::fromUtf8("Ĉiu ĵaŭdo — 日本");
        QTest::newRow("path") << "/home/user/Korva Share";
    }
    void awkwardValuesSurviveTheRoundTrip()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        FileSettingsStore store(dir.filePath(QStringLiteral("s.conf")));
        store.setValue(QStringLiteral("Dovodi.Share"), value);
        // A second store opened on the same path rereads the file, so the value compared comes
        // from what was written rather than from the writing object.
        QCOMPARE(FileSettingsStore(store.path()).value(QStringLiteral("Dovodi.Share")), value);
    }

    // A batch reads the file once when it opens and holds its writes until it ends. The checks
    // trace that order step by step, with theirs as the other program.
    void batchReadsOnceAndWritesOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.conf"));
        FileSettingsStore mine(path);
        FileSettingsStore theirs(path);
        theirs.setValue(QStringLiteral("Version"), QStringLiteral("8.0"));
        theirs.setValue(QStringLiteral("Count"), QStringLiteral("1"));
        {
            SettingsBatch batch(&mine);
            // Names match regardless of letter case: "version" finds the "Version" that theirs
            // wrote before the batch opened.
            QCOMPARE(mine.value(QStringLiteral("version")), QStringLiteral("8.0"));
            mine.setValue(QStringLiteral("Count"), QStringLiteral("2"));
            mine.setValue(QStringLiteral("Folder"), QStringLiteral(" /opt/korva "));
            // The batch sees its own writes at once, in any case of the name...
            QCOMPARE(mine.value(QStringLiteral("COUNT")), QStringLiteral("2"));
            QCOMPARE(mine.value(QStringLiteral("Folder")), QStringLiteral(" /opt/korva "));
            // ...and they reach the file only at its end.
            QCOMPARE(theirs.value(QStringLiteral("Count")), QStringLiteral("1"));
            QCOMPARE(theirs.value(QStringLiteral("Folder")), QString());
            // Another program's write meanwhile is read afresh only after the batch.
            theirs.setValue(QStringLiteral("Version"), QStringLiteral("9.0"));
            theirs.setValue(QStringLiteral("Region"), QStringLiteral("JM"));
            // theirs wrote 9.0 while the batch was open, yet mine still gives the 8.0 it read when
            // the batch began.
            QCOMPARE(mine.value(QStringLiteral("Version")), QStringLiteral("8.0"));
        }
        // After the batch closes, the next read goes to the file again and picks up 9.0.
        QCOMPARE(mine.value(QStringLiteral("Version")), QStringLiteral("9.0"));
        // One rewrite kept both programs' values.
        QCOMPARE(theirs.value(QStringLiteral("Count")), QStringLiteral("2"));
        QCOMPARE(theirs.value(QStringLiteral("Folder")), QStringLiteral(" /opt/korva "));
        // mine's batch never saw Region. It is still present, so the closing write merged with the
        // file's current contents instead of replacing them with the batch's view.
        QCOMPARE(theirs.value(QStringLiteral("Region")), QStringLiteral("JM"));
        // Outside a batch the writes go out at once again.
        mine.setValue(QStringLiteral("Count"), QStringLiteral("3"));
        QCOMPARE(theirs.value(QStringLiteral("Count")), QStringLiteral("3"));
    }

    // A window's start keeps its batch open until its picture is on screen; another window's
    // start meanwhile must not drop what the first has written.
    void aBatchBegunWhileAnotherIsOpenKeepsBothWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.conf"));
        FileSettingsStore mine(path);
        FileSettingsStore theirs(path);
        // first stays open across the whole inner batch. Ending second must neither flush nor
        // discard the Count that first is still holding.
        SettingsBatch first(&mine);
        mine.setValue(QStringLiteral("Count"), QStringLiteral("2"));
        {
            SettingsBatch second(&mine);
            mine.setValue(QStringLiteral("Clone"), QStringLiteral("1"));
        }
        // Only after the outer batch ends must Count and Clone both be in the file, whichever
        // batch recorded each.
        first.end();
        QCOMPARE(theirs.value(QStringLiteral("Count")), QStringLiteral("2"));
        QCOMPARE(theirs.value(QStringLiteral("Clone")), QStringLiteral("1"));
    }

    // Rows that a file may not store verbatim: surrounding spaces, quotes, a line break and an
    // empty string.
    void batchReadsBackWhatTheFileWouldGive_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "plain";
        QTest::newRow("spaces around") << "  padded  ";
        QTest::newRow("quoted by the caller") << "\"quoted\"";
        QTest::newRow("line break") << "two\nlines";
        QTest::newRow("empty") << "";
    }
    // A batch must give back what the file would give for a value, both while it is open and after
    // it ends.
    void batchReadsBackWhatTheFileWouldGive()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        FileSettingsStore store(dir.filePath(QStringLiteral("s.conf")));
        store.setValue(QStringLiteral("Key"), value);
        // afresh is read outside any batch, so it is the file's own answer. The test compares
        // against it rather than assuming the value comes back unchanged.
        const QString afresh = store.value(QStringLiteral("Key"));
        SettingsBatch batch(&store);
        store.setValue(QStringLiteral("Key"), value);
        QCOMPARE(store.value(QStringLiteral("Key")), afresh);
        batch.end();
        QCOMPARE(store.value(QStringLiteral("Key")), afresh);
    }

    void manyWritersLoseNothing()
    {
        // Several processes writing different keys at once must all land.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.conf"));
        QList<QProcess *> writers;
        // Six child processes each set one key, Key0 to Key5 with values 0 to 5. All start before
        // any is awaited, so their writes can overlap.
        for (int i = 0; i < 6; ++i) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Setting XDG_CONFIG_HOME sends each child's configuration into the temporary folder,
            // which is where the file checked below is read.
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(KORVA_BIN_DIR "/korva-main"),
                     {QStringLiteral("set"), QStringLiteral("Key%1").arg(i), QString::number(i)});
            writers << p;
        }
        for (QProcess *p : writers)
            QVERIFY(p->waitForFinished(10000));
        // The shared file is named Store::Application plus ".conf", directly under the
        // configuration folder the children were given.
        FileSettingsStore store(dir.filePath(QLatin1String(Store::Application) + QLatin1String(".conf")));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(store.value(QStringLiteral("Key%1").arg(i)), QString::number(i));
    }

    // A trigger command counts only when its section's Status has a value; both "on" and "1" arm
    // it. The section is "Trigger." plus the keyword, so an empty keyword reads [Trigger.] and
    // misses [Trigger.news].
    void triggerNeedsItsStatus_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("command");
        QTest::newRow("armed") << QByteArray("[Trigger.]\nTrigger.Exe=notify %1\nTrigger.Status=on\n") << "" << "notify %1";
        QTest::newRow("empty status") << QByteArray("[Trigger.]\nTrigger.Exe=notify %1\nTrigger.Status=\n") << "" << "";
        QTest::newRow("keyword section") << QByteArray("[Trigger.news]\nTrigger.Exe=x\nTrigger.Status=1\n") << "news" << "x";
        QTest::newRow("other keyword") << QByteArray("[Trigger.news]\nTrigger.Exe=x\nTrigger.Status=1\n") << "" << "";
    }
    void triggerNeedsItsStatus()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, keyword);
        QFETCH(QString, command);
        QTemporaryDir dir;
        // ShareIni reads a file of this name from the folder stored under Dovodi.Share.
        QFile f(dir.filePath(QStringLiteral("KorvaCM.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        FakeSettings store;
        // The share path is given with a final slash here and without one in the next slot, so
        // both forms are exercised.
        store.values[QStringLiteral("Dovodi.Share")] = dir.path() + u'/';
        QCOMPARE(ShareIni(store).triggerCommand(keyword), command);
    }

    // With no share file in the folder, contentPath and watermark read as empty strings.
    void shareReadersWithoutShareFileAreEmpty()
    {
        QTemporaryDir dir;
        FakeSettings store;
        store.values[QStringLiteral("Dovodi.Share")] = dir.path();
        QCOMPARE(ShareIni(store).contentPath(), QString());
        QCOMPARE(ShareIni(store).watermark(), QString());
    }

    // Addresses come from built-in defaults, then sites.ini, then two environment variables, each
    // later source winning. The base variable sets both addresses, the product variable only the
    // product one, and a final slash is dropped.
    void siteAddresses_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ownProduct");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("secondary");
        // An empty environment value counts as unset here, so both addresses keep the default.
        QTest::newRow("defaults stay local") << "" << "" << "" << Sites::DefaultBase << Sites::DefaultBase;
        // The file's final slash is dropped. secondary keeps its default because the file sets
        // only Product.
        QTest::newRow("file") << "[Sites]\nProduct=http://p.test/\n" << "" << "" << "http://p.test" << Sites::DefaultBase;
        // The base variable beats the file and feeds both addresses, its own final slash also
        // dropped.
        QTest::newRow("base over file") << "[Sites]\nProduct=http://p.test\n" << "http://127.0.0.1:5/" << ""
                                        << "http://127.0.0.1:5" << "http://127.0.0.1:5";
        // The product variable beats the base for the product address only; secondary still takes
        // the base.
        QTest::newRow("own variable over base") << "" << "http://127.0.0.1:5" << "http://127.0.0.1:6"
                                                << "http://127.0.0.1:6" << "http://127.0.0.1:5";
    }
    void siteAddresses()
    {
        QFETCH(QString, file);
        QFETCH(QString, base);
        QFETCH(QString, ownProduct);
        QFETCH(QString, product);
        QFETCH(QString, secondary);
        QTemporaryDir dir;
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        qputenv("KORVA_SITE_BASE", base.toLocal8Bit());
        qputenv("KORVA_SITE_PRODUCT", ownProduct.toLocal8Bit());
        if (!file.isEmpty()) {
            // The file is written only when a row supplies one. Rows without it check that a
            // missing file leaves the defaults in place.
            QDir(dir.path()).mkpath(QStringLiteral("korva"));
            QFile f(dir.filePath(QStringLiteral("korva/sites.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file.toUtf8());
        }
        const Sites sites = Sites::load();
        QCOMPARE(sites.product, product);
        QCOMPARE(sites.secondary, secondary);
        // contentBase maps 1 to the product address and 3 to the secondary one, each with
        // "/content" appended. 7 is not mapped and gives an empty string.
        QCOMPARE(sites.contentBase(1), product + QStringLiteral("/content"));
        QCOMPARE(sites.contentBase(3), secondary + QStringLiteral("/content"));
        QCOMPARE(sites.contentBase(7), QString());
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
