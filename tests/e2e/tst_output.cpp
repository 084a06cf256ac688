// What leaves the window: a list saved where the process may not write, the picture printed
// on a CUPS printer, the pictures handed to the mail client and the mail companion, and the
// desktop copied into the window. Saving and reloading a list is tested on the in-process
// window (tests/app/tst_windowlists.cpp).
#include "E2e.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace e2e;

namespace {

const QString Korvacm = QStringLiteral("korvacm");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeScript(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                | QFileDevice::ReadOther | QFileDevice::ExeOther));
}

// Three pictures of their own sizes and colours in the folder; their paths in order. Wider
// than the save strip, so Ctrl+S opens the strip rather than asking in a box.
QStringList writePictures(const QString &folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        const QString path = folder + QStringLiteral("/pic%1.bmp").arg(i + 1);
        solid(QSize(320 + 20 * i, 120), QColor::fromHsv(i * 100, 255, 230)).save(path);
        paths << path;
    }
    return paths;
}

// Every pixel its own colour, so a copy shows exactly which part of the screen it came from.
QImage screenPattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x / 256) * 32 + (y / 256) * 4);
    }
    return image;
}

// The saving tests type into the strip; Ctrl+A selects the proposed name so typing replaces it.
void saveAs(const QString &window, const QString &name)
{
    key(window, {QStringLiteral("ctrl+s")});
    QTest::qWait(0);
    key(window, {QStringLiteral("ctrl+a")});
    x({QStringLiteral("xdotool"), QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), name});
    key(window, {QStringLiteral("Return")});
}

// A root that cannot override file permissions, so a read-only folder is read-only to it too.
QStringList asUnprivileged(const QStringList &command)
{
    if (::geteuid() != 0)
        return command;
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                       QStringLiteral("--inh-caps=-dac_override,-dac_read_search")}
        + command;
}

// The bounding box of everything that is not white on a rendered page.
QRect inkBox(const QImage &page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 240)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestOutput : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!haveDisplay())
            QSKIP("needs the display of scripts/xrun");
    }

    void aSaveIntoAReadOnlyFolderSaysSoAndKeepsTheOldFile()
    {
        Sandbox box;
        box.initMain();
        writePictures(box.path(QStringLiteral("pics")));
        const QString folder = box.path(QStringLiteral("locked"));
        QDir().mkpath(folder);
        const QString old = folder + QStringLiteral("/trip.txt");
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("/kept/a.jpg\r\n/kept/b.jpg\r\n");
        }
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        auto unlock = qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });

        const QStringList command = asUnprivileged({binPath(Korvacm), box.path(QStringLiteral("pics/*.bmp"))});
        Program mirror(box, command.first(), command.mid(1));
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        saveAs(window, folder + QStringLiteral("/trip"));
        // The failure shows in a message box of its own.
        QString box2;
        QVERIFY2(waitFor([&] {
                     for (const QString &w : mirror.windows())
                         if (w != window)
                             box2 = w;
                     return !box2.isEmpty();
                 }),
                 "no message about the failed save");
        QCOMPARE(title(box2), QStringLiteral("Korva Dovodi"));
        QCOMPARE(readAll(old), QByteArray("/kept/a.jpg\r\n/kept/b.jpg\r\n"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("trip.txt")});
        key(box2, {QStringLiteral("Return")});
        QVERIFY(waitFor([&] { return mirror.windows().size() == 1; }));
        QVERIFY(mirror.running());
    }

    void ctrlPPrintsThePictureOnTheDefaultPrinter()
    {
        // The printer's folder must be reachable by the CUPS filters' own user.
        QByteArray pattern = QByteArray("/tmp/korva-cups.XXXXXX");
        QVERIFY(::mkdtemp(pattern.data()));
        const QString cupsDir = QString::fromLocal8Bit(pattern);
        ::chmod(pattern.constData(), 0755);
        const QString script = QStringLiteral(KORVA_SOURCE_DIR "/tests/tools/private_cups.sh");
        Sandbox box;
        const RunResult started = box.run(QStringLiteral("bash"), {script, QStringLiteral("start"), cupsDir}, 60000);
        auto stop = qScopeGuard([&] {
            box.run(QStringLiteral("bash"), {script, QStringLiteral("stop"), cupsDir});
            QDir(cupsDir).removeRecursively();
        });
        if (started.exitCode != 0)
            QFAIL(qPrintable(QStringLiteral("No CUPS daemon could be started on this machine, so printing is untested: ")
                             + started.err.trimmed()));
        box.env.insert(QStringLiteral("CUPS_SERVER"), started.out.trimmed());
        box.initMain();

        const QString picture = box.path(QStringLiteral("print.bmp"));
        quarters(400, 300).save(picture);
        Program mirror(box, binPath(Korvacm), {picture});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        key(window, {QStringLiteral("ctrl+p")});
        const QString printed = cupsDir + QStringLiteral("/printed.pdf");
        QVERIFY2(waitFor([&] {
                     return readAll(printed).contains("%%EOF")
                         && box.run(QStringLiteral("lpstat"), {QStringLiteral("-o")}).out.trimmed().isEmpty();
                 }, 60000),
                 qPrintable(QStringLiteral("nothing printed; CUPS said: ") + QString::fromUtf8(readAll(cupsDir + "/log/error_log"))));

        // At 72 dots an inch a dot is 20 twips: the 400 by 300 picture at 96 DPI prints
        // 0.35 x 10583 by 0.35 x 7938 twips, 185 by 139 dots, at the top left.
        const RunResult rendered = box.run(QStringLiteral("pdftoppm"),
                                           {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), printed, box.path(QStringLiteral("page"))});
        QCOMPARE(rendered.exitCode, 0);
        const QImage page(box.path(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        const QRect ink = inkBox(page);
        QVERIFY2(qAbs(ink.width() - 185) <= 2 && qAbs(ink.height() - 139) <= 2,
                 qPrintable(QStringLiteral("printed %1 x %2 dots").arg(ink.width()).arg(ink.height())));
        // The page's printable area starts within its margin, never further in.
        QVERIFY2(ink.left() < 72 && ink.top() < 72, qPrintable(QStringLiteral("at %1,%2").arg(ink.left()).arg(ink.top())));
        // The quarters come out where they are on screen: red top left, yellow bottom right.
        const QRgb topLeft = page.pixel(ink.left() + 20, ink.top() + 20);
        const QRgb bottomRight = page.pixel(ink.right() - 20, ink.bottom() - 20);
        QVERIFY(qRed(topLeft) > 200 && qGreen(topLeft) < 60 && qBlue(topLeft) < 60);
        QVERIFY(qRed(bottomRight) > 200 && qGreen(bottomRight) > 200 && qBlue(bottomRight) < 60);
    }

    void eHandsThePicturesToTheMailClient()
    {
        Sandbox box;
        box.initMain();
        const QStringList pictures = writePictures(box.path(QStringLiteral("pics")));
        // A stand-in mail client that records its arguments, one a line.
        const QString bin = box.path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        const QString record = box.path(QStringLiteral("mail-args.txt"));
        writeScript(bin + QStringLiteral("/xdg-email"),
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"" + record.toUtf8() + ".part\"\n"
                    "mv \"" + record.toUtf8() + ".part\" \"" + record.toUtf8() + "\"\n");
        box.env.insert(QStringLiteral("PATH"), bin + u':' + box.env.value(QStringLiteral("PATH")));

        Program mirror(box, binPath(Korvacm), {box.path(QStringLiteral("pics/*.bmp"))});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        key(window, {QStringLiteral("e")});
        QVERIFY2(waitFor([&] { return QFile::exists(record); }), "the mail client was not started");
        QStringList arguments = QString::fromUtf8(readAll(record)).split(QStringLiteral("\n--\n"));
        arguments.removeLast();
        QCOMPARE(arguments.mid(0, 4), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                                   QStringLiteral("Content:"), QStringLiteral("--body")}));
        QVERIFY2(arguments.value(4).startsWith(QStringLiteral("Content Attached:3\r\n\r\nCompiled:")), qPrintable(arguments.value(4)));
        QVERIFY(arguments.value(4).contains(QStringLiteral("\r\nKorva Dovodi ")));
        QStringList attached;
        for (const QString &path : pictures)
            attached << QStringLiteral("--attach") << path;
        QCOMPARE(arguments.mid(5), attached);
    }

    void ctrlEHandsTheListToTheMailCompanion()
    {
        Sandbox box;
        box.initMain();
        const QStringList pictures = writePictures(box.path(QStringLiteral("pics")));
        const QString folder = box.path(QStringLiteral("companion"));
        QDir().mkpath(folder);
        const QString copy = box.path(QStringLiteral("companion-got.txt"));
        writeScript(folder + QStringLiteral("/KorvaMC"),
                    "#!/bin/sh\ncat \"$1\" > \"" + copy.toUtf8() + ".part\"\nmv \"" + copy.toUtf8() + ".part\" \"" + copy.toUtf8() + "\"\n");
        box.korvaMain({QStringLiteral("set"), QStringLiteral("Addon.Mail"), folder});

        Program mirror(box, binPath(Korvacm), {box.path(QStringLiteral("pics/*.bmp"))});
        const QString window = mirror.window();
        QVERIFY(!window.isEmpty());
        key(window, {QStringLiteral("ctrl+e")});
        QVERIFY2(waitFor([&] { return QFile::exists(copy); }), "the mail companion was not started");
        QCOMPARE(readAll(copy), (pictures.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        // The list goes once the companion has had its time to read it.
        const QString list = box.tempDir() + QStringLiteral("/KorvaMC.txt");
        QVERIFY(waitFor([&] { return !QFile::exists(list); }, 10000));
        QVERIFY(mirror.running());
    }

    void desktopCopiesTheScreen()
    {
        const QImage background = screenPattern(QSize(1920, 1080));
        Sandbox box;
        box.initMain();
        const QString backgroundFile = box.path(QStringLiteral("background.png"));
        QVERIFY(background.save(backgroundFile));
        // display answers 1 even when the root shows the picture; the screen itself tells.
        x({QStringLiteral("display"), QStringLiteral("-window"), QStringLiteral("root"), backgroundFile}, 30000);
        // Back to the plain black root, without the picture that compositors paint as the
        // background.
        auto restore = qScopeGuard([] {
            x({QStringLiteral("xsetroot"), QStringLiteral("-solid"), QStringLiteral("black")});
            for (const char *property : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID", "_XSETROOT_ID"})
                x({QStringLiteral("xprop"), QStringLiteral("-root"), QStringLiteral("-remove"), QLatin1String(property)});
        });
        QVERIFY(samePixels(grabScreen(), background));

        // A window of a fixed size shows the top left of the copy, one to one.
        const QSize shown(400, 300);
        {
            Program mirror(box, binPath(Korvacm), {QStringLiteral("wh=400,300"), QStringLiteral("desktop")});
            const QString window = mirror.window();
            QVERIFY(!window.isEmpty());
            QVERIFY2(waitFor([&] { return samePixels(grab(window), background.copy(QRect(QPoint(0, 0), shown))); }),
                     "the window does not show the screen");
        }


        // With two monitors side by side, "desktop -2" copies the right-hand one.
        const QString mm = QStringLiteral("960/254x1080/286");
        x({QStringLiteral("xrandr"), QStringLiteral("--setmonitor"), QStringLiteral("L"), mm + QStringLiteral("+0+0"), QStringLiteral("none")});
        x({QStringLiteral("xrandr"), QStringLiteral("--setmonitor"), QStringLiteral("R"), mm + QStringLiteral("+960+0"), QStringLiteral("none")});
        auto monitors = qScopeGuard([] {
            x({QStringLiteral("xrandr"), QStringLiteral("--delmonitor"), QStringLiteral("L")});
            x({QStringLiteral("xrandr"), QStringLiteral("--delmonitor"), QStringLiteral("R")});
        });
        {
            Program mirror(box, binPath(Korvacm), {QStringLiteral("wh=400,300"), QStringLiteral("desktop"), QStringLiteral("-2")});
            const QString window = mirror.window();
            QVERIFY(!window.isEmpty());
            QVERIFY2(waitFor([&] { return samePixels(grab(window), background.copy(QRect(QPoint(960, 0), shown))); }),
                     "the window does not show the second monitor");
        }
    }

    void desktopWithAWindowIdCopiesThatWindow()
    {
        Sandbox box;
        box.initMain();
        const QString picture = box.path(QStringLiteral("shown.bmp"));
        quarters(240, 160).save(picture);
        Program shown(box, binPath(Korvacm), {picture});
        const QString shownWindow = shown.window();
        QVERIFY(waitFor([&] { return samePixels(grab(shownWindow), quarters(240, 160)); }));

        Program copier(box, binPath(Korvacm), {QStringLiteral("desktop"), shownWindow});
        const QString window = copier.window();
        QVERIFY(!window.isEmpty());
        // The copy and its 4-pixel margin on the right and at the bottom.
        QVERIFY(waitFor([&] { return grab(window).size() == QSize(244, 164); }));
        const QImage copy = grab(window);
        QVERIFY(samePixels(copy.copy(0, 0, 240, 160), quarters(240, 160)));
        QCOMPARE(copy.pixel(242, 10), qRgb(0, 0, 0));
        QCOMPARE(copy.pixel(10, 162), qRgb(0, 0, 0));
    }
};

QTEST_MAIN(TestOutput)
#include "tst_output.moc"
