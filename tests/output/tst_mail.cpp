// The mail handed to xdg-email and the list handed to the mail companion.
#include "content/ContentList.h"
#include "output/MailMessage.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// m_dir lives as long as the test object, so files made by file() in a data function still exist
// when the matching test runs.
class TestMail : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Creates a one-byte file only if none exists and returns the path either way, so repeated
    // calls for a.jpg reuse the same file.
    QString file(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!QFile::exists(path) && f.open(QIODevice::WriteOnly))
            f.write("x");
        return path;
    }

private slots:
    // Only existing local files are attached, in list order; http and https addresses, missing
    // files and folders are skipped.
    void attachments_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("attached");
        const QString a = file("a.jpg"), b = file("b c.png");
        QTest::newRow("local files in list order") << QStringList{b, a} << QStringList{b, a};
        QTest::newRow("web addresses are skipped") << QStringList{"http://h/x.jpg", a, "https://h/y.jpg"} << QStringList{a};
        QTest::newRow("only addresses: nothing attached") << QStringList{"http://h/x.jpg", "https://h/y.jpg"} << QStringList{};
        QTest::newRow("files that are gone are skipped") << QStringList{m_dir.filePath("gone.jpg"), a} << QStringList{a};
        QTest::newRow("a folder is no attachment") << QStringList{m_dir.path(), a} << QStringList{a};
    }
    // A fixed moment makes the body predictable. The body is the attachment count, a blank line,
    // Compiled: with the date in the current locale's short format, and then the program name with
    // the version passed in.
    void attachments()
    {
        QFETCH(QStringList, sources);
        QFETCH(QStringList, attached);
        ContentList list;
        list.loadLines(sources);
        list.lastIndex = qint16(sources.size() - 1);
        const QDateTime when(QDate(2026, 3, 3), QTime(9, 30, 15));
        const MailMessage mail = MailMessage::forList(list, when, "1.0.0");
        QCOMPARE(mail.attachments, attached);
        QCOMPARE(mail.subject, QString("Content:"));
        QCOMPARE(mail.body, "Content Attached:" + QString::number(attached.size()) + "\r\n\r\nCompiled:"
                                + QLocale().toString(when, QLocale::ShortFormat) + "\r\nKorva Dovodi 1.0.0");
    }

    // Each value is its own argument after its own option, so blanks, semicolons, or a file name
    // that looks like --attach stay inside one argument. The order is --utf8, the subject, the
    // body, then one --attach per file.
    void argumentsKeepEachValueWhole()
    {
        MailMessage mail;
        mail.subject = "Content:";
        mail.body = "Content Attached:2\r\n\r\nCompiled:now";
        mail.attachments = {"/p/a b.jpg", "/p/--attach;rm x.png"};
        QCOMPARE(mail.xdgEmailArguments(),
                 (QStringList{"--utf8", "--subject", "Content:", "--body", "Content Attached:2\r\n\r\nCompiled:now",
                              "--attach", "/p/a b.jpg", "--attach", "/p/--attach;rm x.png"}));
    }

    // lastIndex 3 leaves out the fifth entry. Of the rest, the address and the missing file are
    // dropped, and each kept path is followed by CR LF. A list of addresses only gives empty
    // bytes.
    void companionList()
    {
        const QString a = file("a.jpg"), b = file("b c.png");
        ContentList list;
        list.loadLines({a, "http://h/x.jpg", m_dir.filePath("gone.jpg"), b, file("past-the-end.jpg")});
        list.lastIndex = 3;
        QCOMPARE(MailCompanion::listText(list), (a + "\r\n" + b + "\r\n").toUtf8());
        ContentList addresses;
        addresses.loadLines({"http://h/x.jpg", "https://h/y.jpg"});
        addresses.lastIndex = 1;
        QCOMPARE(MailCompanion::listText(addresses), QByteArray());
    }

    // The companion KorvaMC is looked for first in the setting's folder, then in the program's
    // folder; if neither holds it, the result is empty.
    void companionProgram_data()
    {
        QTest::addColumn<bool>("inSettingFolder");
        QTest::addColumn<bool>("besideProgram");
        QTest::addColumn<QString>("found");
        QTest::newRow("the setting's folder first") << true << true << "setting/KorvaMC";
        QTest::newRow("else beside the program") << false << true << "program/KorvaMC";
        QTest::newRow("neither: none") << false << false << "";
    }
    void companionProgram()
    {
        QFETCH(bool, inSettingFolder);
        QFETCH(bool, besideProgram);
        QFETCH(QString, found);
        QTemporaryDir dir;
        // Both folders are always made, so the "neither" row tests a missing file rather than a
        // missing folder.
        for (const auto &[wanted, folder] : {std::pair{inSettingFolder, QString("setting")}, std::pair{besideProgram, QString("program")}}) {
            QVERIFY(QDir(dir.path()).mkpath(folder));
            if (wanted) {
                QFile f(dir.filePath(folder + "/KorvaMC"));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        const QString program = MailCompanion::program(dir.filePath("setting"), dir.filePath("program"));
        QCOMPARE(program, found.isEmpty() ? QString() : dir.filePath(found));
        // An empty setting is no folder: the root is never searched.
        QCOMPARE(MailCompanion::program(QString(), dir.filePath("nowhere")), QString());
    }
};

QTEST_GUILESS_MAIN(TestMail)
#include "tst_mail.moc"
