// The INI access: classic profile rules on reading, and writes that keep the rest of the file.
#include "config/IniFile.h"
#include "config/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes the bytes as given, without converting line endings, so tests control the exact file
// text; returns the path.
QString writeFile(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("test.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    return path;
}

// Reads raw bytes back so write tests can compare the file byte for byte.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Packs the read rules into one file: padded name and value, quoted value, a line without '=', an
// empty value, the same key again in other case, a duplicate section in other case, dotted names,
// and a last section.
const QByteArray sample = "; top comment\r\n"
                          "[Settings]\r\n"
                          "  ContentPath =  /data/content  \r\n"
                          "Watermark=\"/pics/mark.png\"\r\n"
                          "junk line without equals\r\n"
                          "Empty=\r\n"
                          "contentpath=/second/wins/not\r\n"
                          "\r\n"
                          "[settings]\r\n"
                          "Extra=from duplicate section\r\n"
                          "[Trigger.]\r\n"
                          "Trigger.Exe=notify %1\r\n"
                          "Trigger.Status=\r\n"
                          "[Other]\r\n"
                          "A=1\r\n";
} // namespace

class TestProfile : public QObject {
    Q_OBJECT
private slots:
    // Rows give section, key, whether the read succeeds and the value afterwards; on failure the
    // passed-in "unchanged" must survive.
    void readValue_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("value");
        QTest::newRow("blanks around name and value dropped") << "Settings" << "ContentPath" << true << "/data/content";
        // Section and key both match regardless of case.
        QTest::newRow("names in any case") << "SETTINGS" << "contentPATH" << true << "/data/content";
        QTest::newRow("quoted value loses its quotes") << "Settings" << "Watermark" << true << "/pics/mark.png";
        // An empty value counts as not found and leaves the output alone.
        QTest::newRow("empty value reads as failure") << "Settings" << "Empty" << false << "unchanged";
        // Extra lives only in the second [settings]; only the first section of that name is
        // searched, so it is not found.
        QTest::newRow("first section wins over a duplicate") << "Settings" << "Extra" << false << "unchanged";
        QTest::newRow("missing key") << "Settings" << "Nope" << false << "unchanged";
        QTest::newRow("missing section") << "Nope" << "A" << false << "unchanged";
        QTest::newRow("dotted section and key") << "Trigger." << "Trigger.Exe" << true << "notify %1";
        QTest::newRow("last section") << "Other" << "A" << true << "1";
    }
    void readValue()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, ok);
        QFETCH(QString, value);
        QTemporaryDir dir;
        IniFile ini;
        ini.setFileName(writeFile(dir, sample));
        QString got = QStringLiteral("unchanged");
        QCOMPARE(ini.readValue(section, key, got), ok);
        QCOMPARE(got, value);
        // Every not-found case gives this same message rather than a system one.
        if (!ok)
            QCOMPARE(ini.errorString(), QStringLiteral("An unknown error has occured"));
    }

    void missingFileGivesTheSystemMessage()
    {
        QTemporaryDir dir;
        IniFile ini;
        // The file is absent: errno ENOENT and its system text, with outputs left as they were.
        ini.setFileName(dir.filePath(QStringLiteral("absent.ini")));
        QString value = QStringLiteral("kept");
        QVERIFY(!ini.readValue(QStringLiteral("S"), QStringLiteral("K"), value));
        QCOMPARE(value, QStringLiteral("kept"));
        QCOMPARE(ini.errorCode(), ENOENT);
        QCOMPARE(ini.errorString(), QStringLiteral("No such file or directory"));
        QStringList names{QStringLiteral("kept")};
        QVERIFY(!ini.sectionNames(names));
        QCOMPARE(names, QStringList{QStringLiteral("kept")});
    }

    // With no file name each read and write fails with the same message and leaves its outputs
    // unchanged.
    void noFileNameFailsEveryMethod()
    {
        IniFile ini;
        QString v = QStringLiteral("kept");
        QStringList keys{QStringLiteral("k")}, values{QStringLiteral("v")};
        QVERIFY(!ini.readValue(QStringLiteral("S"), QStringLiteral("K"), v));
        QCOMPARE(ini.errorString(), QStringLiteral("No filename specified"));
        QVERIFY(!ini.readSection(QStringLiteral("S"), keys, values));
        QVERIFY(!ini.writeValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V")));
        QVERIFY(!ini.writeSection(QStringLiteral("S"), keys, values));
        QVERIFY(!ini.sectionNames(keys));
        QCOMPARE(ini.errorString(), QStringLiteral("No filename specified"));
        QCOMPARE(v, QStringLiteral("kept"));
        QCOMPARE(keys, QStringList{QStringLiteral("k")});
    }

    // A 3000-character value reads back as 2047 characters.
    void longValueIsCut()
    {
        QTemporaryDir dir;
        const QByteArray longValue(3000, 'x');
        IniFile ini;
        ini.setFileName(writeFile(dir, "[S]\nK=" + longValue + "\n"));
        QString got;
        QVERIFY(ini.readValue(QStringLiteral("S"), QStringLiteral("K"), got));
        QCOMPARE(got.size(), 2047);
    }

    // Lists every entry of the first section matching in any case, the empty value and repeated
    // key included; values stay raw, so the quotes kept here are ones readValue strips.
    void readSectionInFileOrder()
    {
        QTemporaryDir dir;
        IniFile ini;
        ini.setFileName(writeFile(dir, sample));
        QStringList keys, values;
        QVERIFY(ini.readSection(QStringLiteral("settings"), keys, values));
        QCOMPARE(keys, (QStringList{"ContentPath", "Watermark", "Empty", "contentpath"}));
        QCOMPARE(values, (QStringList{"/data/content", "\"/pics/mark.png\"", "", "/second/wins/not"}));
    }

    // 1000 entries of 46 to 48 characters overflow 32765; the kept ones must fill it to within one
    // entry and the last must be whole.
    void oversizedSectionDropsTheEntryCutInTwo()
    {
        QTemporaryDir dir;
        QByteArray text = "[Big]\n";
        for (int i = 0; i < 1000; ++i)
            text += "Key" + QByteArray::number(i) + "=" + QByteArray(40, 'v') + "\n";
        IniFile ini;
        ini.setFileName(writeFile(dir, text));
        QStringList keys, values;
        QVERIFY(ini.readSection(QStringLiteral("Big"), keys, values));
        // Each entry takes 46 to 48 characters with its NUL; 32765 of them fit whole ones only.
        int used = 0;
        // Each key and value counts with one NUL, as the limit does.
        for (int i = 0; i < keys.size(); ++i)
            used += int(keys[i].size() + 1 + values[i].size() + 1);
        QVERIFY(used <= 32765);
        QVERIFY(used > 32765 - 48);
        QCOMPARE(values.last(), QString(40, u'v'));
    }

    // Each name appears once in first-seen order; the later [settings] is not listed again.
    void sectionNamesInFileOrder()
    {
        QTemporaryDir dir;
        IniFile ini;
        ini.setFileName(writeFile(dir, sample));
        QStringList names;
        QVERIFY(ini.sectionNames(names));
        QCOMPARE(names, (QStringList{"Settings", "Trigger.", "Other"}));
    }

    void writeValueKeepsEveryOtherLine()
    {
        QTemporaryDir dir;
        IniFile ini;
        const QString path = writeFile(dir, sample);
        ini.setFileName(path);
        // Names match in any case, so the existing Watermark line is replaced in place with its
        // case kept; a new key goes at the end of its section, here file end, and a new section is
        // appended, both with the file's CRLF endings.
        QVERIFY(ini.writeValue(QStringLiteral("SETTINGS"), QStringLiteral("watermark"), QStringLiteral("/new.png")));
        QVERIFY(ini.writeValue(QStringLiteral("Other"), QStringLiteral("B"), QStringLiteral("2")));
        QVERIFY(ini.writeValue(QStringLiteral("New"), QStringLiteral("C"), QStringLiteral("3")));
        QByteArray expected = sample;
        expected.replace("Watermark=\"/pics/mark.png\"", "Watermark=/new.png");
        expected += "B=2\r\n[New]\r\nC=3\r\n";
        QCOMPARE(readFile(path), expected);
    }

    void writeValueCreatesTheFile()
    {
        QTemporaryDir dir;
        IniFile ini;
        ini.setFileName(dir.filePath(QStringLiteral("new.ini")));
        // A new file gets LF endings, and the value's line break turns into a space so it cannot
        // start another line.
        QVERIFY(ini.writeValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("line\nbreak")));
        QCOMPARE(readFile(ini.fileName()), QByteArray("[S]\nK=line break\n"));
    }

    void writeIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        IniFile ini;
        // The folder is not created; the write fails with ENOENT.
        ini.setFileName(dir.filePath(QStringLiteral("no/such/folder/x.ini")));
        QVERIFY(!ini.writeValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V")));
        QCOMPARE(ini.errorCode(), ENOENT);
    }

    void writeSectionReplacesOnlyItsOwnSection()
    {
        QTemporaryDir dir;
        IniFile ini;
        // The comment and old keys in [A] are dropped while the blank line and [B] stay; the
        // header keeps the file's case though "a" was given.
        const QString path = writeFile(dir, "[A]\nx=1\n; note in A\ny=2\n\n[B]\nz=3\n");
        ini.setFileName(path);
        QVERIFY(ini.writeSection(QStringLiteral("a"), {"p", "q"}, {"7", "8"}));
        QCOMPARE(readFile(path), QByteArray("[A]\np=7\nq=8\n\n[B]\nz=3\n"));
    }

    void writeSectionWithUnequalArraysWritesNothing()
    {
        QTemporaryDir dir;
        IniFile ini;
        const QString path = writeFile(dir, "[A]\nx=1\n");
        ini.setFileName(path);
        // Two keys against one value fails with that message and leaves the file as it was.
        QVERIFY(!ini.writeSection(QStringLiteral("A"), {"p", "q"}, {"7"}));
        QCOMPARE(ini.errorString(), QStringLiteral("Key array and Value array must be of the same size"));
        QCOMPARE(readFile(path), QByteArray("[A]\nx=1\n"));
    }

    void writeLeavesNoTemporaryFileBehind()
    {
        QTemporaryDir dir;
        IniFile ini;
        ini.setFileName(writeFile(dir, sample));
        QVERIFY(ini.writeValue(QStringLiteral("Other"), QStringLiteral("A"), QStringLiteral("9")));
        // After a write the folder holds only test.ini.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("test.ini")});
    }
};

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
