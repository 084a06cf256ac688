// The kiosk's region question and the flag window beside the picture window.
#include "FakeWebClient.h"
#include "KorvaSite.h"

#include "region/FlagWindow.h"
#include "region/RegionDialog.h"

#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Encodes a solid-colour image of the given size as PNG bytes in memory, so a served flag has a
// known size and a known pixel colour to check after download.
QByteArray png(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TestRegionWindows : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a country code, how many entries RegionDialog::defaultLocations must return,
    // and the first and last entry; the "case counts" row shows the lookup is case-sensitive,
    // since lower-case "jm" gets the same one-entry table as "US".
    void regionTables_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("JM") << "JM" << 15 << "KA, St. Andrew" << "KK, Kingston & St. Andrew";
        QTest::newRow("any other") << "US" << 1 << "XX, Everywhere" << "XX, Everywhere";
        QTest::newRow("case counts") << "jm" << 1 << "XX, Everywhere" << "XX, Everywhere";
    }
    void regionTables()
    {
        QFETCH(QString, country);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        // Entries have the form "KA, St. Andrew": a two-letter code, a comma and a blank, then the
        // place name.
        const QStringList table = RegionDialog::defaultLocations(country);
        QCOMPARE(table.size(), count);
        QCOMPARE(table.first(), first);
        QCOMPARE(table.last(), last);
        // The list shows the names only.
        RegionDialog dialog(QString(), country, nullptr);
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("regionList"));
        QCOMPARE(list->count(), count);
        // The list drops the first four characters of each entry, so "KA, St. Andrew" shows as
        // "St. Andrew".
        QCOMPARE(list->item(0)->text(), first.mid(4));
    }

    // OK without a chosen row leaves the dialog open with an empty choice, and neither Escape nor
    // a direct reject() closes it; only OK after a row is chosen accepts.
    void okNeedsAChosenRowAndNothingElseCloses()
    {
        RegionDialog dialog(QStringLiteral("Tam Soro"), QStringLiteral("JM"), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Korva Dovodi: Specify Location"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("regionTitle"))->text(), QStringLiteral("Region of Interest Tam Soro"));
        dialog.show();
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
        QVERIFY(ok->isDefault());
        ok->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.chosenRegion(), QString());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.reject();
        QVERIFY(dialog.isVisible());

        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("regionList"));
        // Row 2 of the Jamaica table; chosenRegion() returns only the two-letter code of that
        // entry, "CA", not its shown name.
        list->setCurrentRow(2);
        ok->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenRegion(), QStringLiteral("CA"));
    }

    // The rows expect the code to be at most the first two characters of the last path part,
    // ending early at a dot ("J.jpg" gives "J"), with letter case kept, a query part ignored, and
    // a dot in a folder name not taken as an extension.
    void countryOfAPicture_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("country");
        QTest::newRow("file") << "/pics/JM_beach.jpg" << "JM";
        QTest::newRow("address") << "http://host/a/usa.png?x=1" << "us";
        QTest::newRow("one letter") << "/pics/J.jpg" << "J";
        QTest::newRow("dotted folder") << "/pi.cs/jmx" << "jm";
        QTest::newRow("empty") << "" << "";
    }
    void countryOfAPicture()
    {
        QFETCH(QString, source);
        QFETCH(QString, country);
        QCOMPARE(FlagWindowOwner::countryOf(source), country);
    }

    void aFlagFileIsShownAsItIs()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("flag.png"));
        QImage(30, 20, QImage::Format_RGB32).save(file);
        FakeWebClient web;
        FlagWindow flag(web, QStringLiteral("http://flags"), dir.filePath(QStringLiteral("none")), nullptr);
        // The constructor may already ask the service for its start flag, so earlier requests are
        // cleared to check only what loadMirrorPic asks.
        web.asked.clear();
        flag.loadMirrorPic(file);
        QVERIFY(web.asked.isEmpty());
        QCOMPARE(flag.size(), QSize(30, 20));
        // An existing image file goes to the window as it is: no request, the window takes the
        // image's 30x20 size, and the image sits one pixel in from the corner.
        QCOMPARE(flag.image().pos(), QPoint(1, 1));
    }

    void aCountryCodeAsksTheServiceAndShowsTheSmallFlag()
    {
        KorvaSite site;
        QVERIFY(site.running());
        site.put(QStringLiteral("flags_small/jm.png"), png(QSize(48, 32), Qt::green));
        FakeWebClient web;
        // The answer names a "flags_tiny" address ending in CR LF, yet the test expects the
        // trimmed address with "flags_small", the only file the site serves.
        web.answers[QStringLiteral("http://flags/sas/getcountry.asp?flag=JM")] = site.url(QStringLiteral("/flags_tiny/jm.png\r\n"));
        QTemporaryDir dir;
        FlagWindow flag(web, QStringLiteral("http://flags"), dir.path(), nullptr);
        // The start flags are neither files nor codes the service knows: nothing shows.
        QCOMPARE(flag.lastFlagAddress(), QString());
        // The second request is the start flag, a Jamaica.jpg that doesn't exist in the empty
        // folder, so its whole path is sent percent-encoded as a code; value(1) gives an empty
        // string if there was no such request.
        QCOMPARE(web.asked.value(1), QStringLiteral("http://flags/sas/getcountry.asp?flag=") +
                                         QString::fromLatin1(QUrl::toPercentEncoding(dir.path() + QStringLiteral("/Jamaica.jpg"))));
        flag.loadMirrorPic(QStringLiteral("JM"));
        QCOMPARE(flag.lastFlagAddress(), site.url(QStringLiteral("/flags_small/jm.png")));
        // The flag is downloaded asynchronously, so the test waits until the window has taken the
        // served 48x32 size.
        QVERIFY(QTest::qWaitFor([&] { return flag.size() == QSize(48, 32); }));
        QCOMPARE(flag.image().pixmap().toImage().pixelColor(5, 5), QColor(Qt::green));

        // A name with query characters stays one value.
        flag.loadMirrorPic(QStringLiteral("a&b"));
        // The '&' is percent-encoded to %26 so it can't start a second query parameter.
        QCOMPARE(web.asked.last(), QStringLiteral("http://flags/sas/getcountry.asp?flag=a%26b"));
    }

    void theFlagFollowsTheWindowAndThePicture()
    {
        QWidget window;
        window.resize(200, 100);
        window.move(100, 100);
        window.show();
        FakeWebClient web;
        QString source = QStringLiteral("/pics/JM_a.jpg");
        // The lambda is called each time a picture is shown, so changing the captured source
        // changes the country asked for.
        FlagWindowOwner owner(window, web, QStringLiteral("http://flags"), [&] { return source; });
        owner.pictureShown();
        QVERIFY(web.asked.isEmpty()); // never opened: no flag follows the pictures

        owner.showFlagWindow();
        QVERIFY(owner.mirrorTip());
        QVERIFY(owner.flagWindow()->isVisible());
        QCOMPARE(web.asked.last(), QStringLiteral("http://flags/sas/getcountry.asp?flag=JM"));
        // The flag window opens at the main window's position and, after a move, follows it
        // asynchronously.
        QCOMPARE(owner.flagWindow()->pos(), window.pos());
        window.move(150, 170);
        QVERIFY(QTest::qWaitFor([&] { return owner.flagWindow()->pos() == QPoint(150, 170); }));

        source = QStringLiteral("/pics/US_b.jpg");
        owner.pictureShown();
        QCOMPARE(web.asked.last(), QStringLiteral("http://flags/sas/getcountry.asp?flag=US"));

        // Esc closes it and it follows no more; Ctrl+I opens it anew where the window is.
        QTest::keyClick(owner.flagWindow(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !owner.mirrorTip(); }));
        // Escape clears mirrorTip and the owner drops its window later, so both are awaited;
        // reopening creates a fresh window at the main window's current place.
        QVERIFY(QTest::qWaitFor([&] { return owner.flagWindow() == nullptr; }));
        window.move(10, 10);
        owner.showFlagWindow();
        QCOMPARE(owner.flagWindow()->pos(), QPoint(10, 10));
    }
};

QTEST_MAIN(TestRegionWindows)
#include "tst_regionwindows.moc"
