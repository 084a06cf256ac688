// Snapshot file names: the same page always lands in the same file, whatever its spelling.
#include "snapshot/SnapshotNames.h"

#include <QCryptographicHash>
#include <QTest>

namespace {
QString md5(const QString &text)
{
    // Lower-case hex MD5 of the Latin-1 bytes, computed here independently of SnapshotNames.
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}
} // namespace

class TestSnapshotNames : public QObject {
    Q_OBJECT
private slots:
    void outputPath_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("fullPage");
        QTest::addColumn<QString>("expected");
        // Hashed from the lower-case form without a trailing slash, so the three spellings below
        // share one name.
        const QString page = md5(QStringLiteral("http://a.b.c/news/today"));
        // The host's dots become underscores, then one underscore and the hash follow.
        QTest::newRow("page of a host") << "http://a.b.c/news/today" << "" << false
                                        << "/cf/KPic_a_b_c_" + page + ".jpg";
        QTest::newRow("letter case does not matter") << "HTTP://A.B.C/News/Today" << "" << false
                                                     << "/cf/KPic_a_b_c_" + page + ".jpg";
        QTest::newRow("one trailing slash does not matter") << "http://a.b.c/news/today/" << "" << false
                                                            << "/cf/KPic_a_b_c_" + page + ".jpg";
        // A bare host gets no hash part.
        QTest::newRow("bare host") << "http://a.b.c" << "" << false << "/cf/KPic_a_b_c.jpg";
        QTest::newRow("bare host with slash") << "http://a.b.c/" << "" << false << "/cf/KPic_a_b_c.jpg";
        // Only the last three characters are compared with the host's.
        QTest::newRow("path ending like the host") << "http://a.b.c/x/b.c" << "" << false << "/cf/KPic_a_b_c.jpg";
        // The suffix brings its own underscore; none is added.
        QTest::newRow("suffix after one underscore") << "http://a.b.c" << "_20260303" << false
                                                     << "/cf/KPic_a_b_c_20260303.jpg";
        // Full pages go one folder down.
        QTest::newRow("full page") << "http://a.b.c" << "" << true << "/cf/FullPage/KPic_a_b_c.jpg";
        // A local file has no host part, so "KPic_" is followed directly by the hash of the
        // lower-cased path.
        QTest::newRow("local file: one underscore after KPic")
            << "/home/u/page.html" << "" << false << "/cf/KPic_" + md5(QStringLiteral("/home/u/page.html")) + ".jpg";
        // Case folding applies to the hashed path too, so "Page.HTML" hashes like "page.html".
        QTest::newRow("local file with suffix") << "/home/u/Page.HTML" << "_1200" << false
                                                << "/cf/KPic_" + md5(QStringLiteral("/home/u/page.html")) + "_1200.jpg";
    }
    void outputPath()
    {
        QFETCH(QString, address);
        QFETCH(QString, suffix);
        QFETCH(bool, fullPage);
        QFETCH(QString, expected);
        QCOMPARE(SnapshotNames::outputPath(QStringLiteral("/cf"), SnapshotNames::cleanAddress(address), suffix,
                                           fullPage),
                 expected);
    }

    void copiesBesideTheOutput()
    {
        // Named after the computer, in the output's own folder.
        QCOMPARE(SnapshotNames::latestCopyPath(QStringLiteral("/cf/FullPage/KPic_x.jpg"), QStringLiteral("PC1")),
                 QStringLiteral("/cf/FullPage/KPic_PC1.jpg"));
        // The archive folder is under the content folder, named by the day's year, month and day
        // digits.
        QCOMPARE(SnapshotNames::dayArchiveFolder(QStringLiteral("/cf/KPic_x.jpg"), QDate(2026, 3, 4)),
                 QStringLiteral("/cf/Archives/20260304"));
        // Only the final extension is replaced; the dot in the folder name stays.
        QCOMPARE(SnapshotNames::besideHtmlPath(QStringLiteral("/h/site.v2/Page.html")),
                 QStringLiteral("/h/site.v2/Page.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestSnapshotNames)
#include "tst_snapshotnames.moc"
