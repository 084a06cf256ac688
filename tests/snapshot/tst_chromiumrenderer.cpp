// The headless browser's side of snapshots: how it is started, how its answer is read, and
// that a run that overruns is ended with everything it started.
#include "snapshot/BoundedProcess.h"
#include "snapshot/ChromiumRenderer.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestChromiumRenderer : public QObject {
    Q_OBJECT
private slots:
    void arguments_data()
    {
        QTest::addColumn<bool>("fullPage");
        QTest::addColumn<bool>("root");
        QTest::addColumn<QString>("window");
        // The window size is the viewport, except for a full page, where the height is raised to
        // 8192 and the width is kept.
        QTest::newRow("window") << false << false << "--window-size=1280,900";
        QTest::newRow("full page: as tall as the limit") << true << false << "--window-size=1280,8192";
        QTest::newRow("as root") << false << true << "--window-size=1280,900";
    }
    void arguments()
    {
        QFETCH(bool, fullPage);
        QFETCH(bool, root);
        QFETCH(QString, window);
        RenderRequest request;
        request.viewport = QSize(1280, 900);
        request.fullPage = fullPage;
        request.settleMs = 5000;
        // An address made to look like an option shows it can't be read as one.
        const QString address = QStringLiteral("--dump-dom=/etc/x");
        const QStringList args = ChromiumRenderer::arguments(request, address, "/t/profile", "/t/shot.png", root);
        QVERIFY(args.contains(window));
        QVERIFY(args.contains(QStringLiteral("--headless")));
        QVERIFY(args.contains(QStringLiteral("--user-data-dir=/t/profile")));
        QVERIFY(args.contains(QStringLiteral("--screenshot=/t/shot.png")));
        // The request's settleMs is passed as the browser's virtual time budget in milliseconds.
        QVERIFY(args.contains(QStringLiteral("--virtual-time-budget=5000")));
        // --no-sandbox is added only when running as root.
        QCOMPARE(args.contains(QStringLiteral("--no-sandbox")), root);
        // Whatever the address says, it comes after the end of the options.
        QCOMPARE(args.mid(args.size() - 2), QStringList({"--", address}));
    }

    void loadFailure_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("failure");
        // The failure is the text after "Page load failed: " up to the end of its line; a timeout
        // is reported without its final dot, and output without either gives an empty string.
        QTest::newRow("written")
            << "[1:1:ERROR:headless_command_handler.cc(403)] Page load failed: net::ERR_CONNECTION_REFUSED\n"
               "other line\n"
            << "net::ERR_CONNECTION_REFUSED";
        QTest::newRow("timed out") << "x\nERROR: Page load timed out.\n" << "Page load timed out";
        QTest::newRow("fine") << "4052 bytes written to file /t/shot.png\n" << "";
    }
    void loadFailure()
    {
        QFETCH(QString, output);
        QFETCH(QString, failure);
        QCOMPARE(ChromiumRenderer::loadFailure(output), failure);
    }

    // A full-page rendering loses the empty window below the page, and one that fills the
    // whole window is beyond the limit.
    void trimBelowPage()
    {
        QImage tall(400, 1000, QImage::Format_RGB32);
        tall.fill(Qt::white);
        QPainter(&tall).fillRect(QRect(10, 600, 50, 40), Qt::blue);
        // The only non-white content, the blue block, ends at row 640, so the image is cut to
        // 400x640 and the white below is dropped.
        QCOMPARE(ChromiumRenderer::trimBelowPage(tall).size(), QSize(400, 640));

        QPainter(&tall).fillRect(QRect(0, 990, 400, 10), Qt::red);
        QPainter(&tall).fillRect(QRect(0, 999, 20, 1), Qt::green);
        // Once content reaches the bottom row, here the green pixels on row 999, the page is taken
        // to run past the limit and a null image is returned.
        QVERIFY(ChromiumRenderer::trimBelowPage(tall).isNull());
    }

    void missingBrowser()
    {
        // The program path doesn't exist, so the run can't start: the result is StartFailed with
        // no image, whatever the address.
        ChromiumRenderer renderer(QStringLiteral("/no/such/chromium"));
        RenderRequest request;
        request.address = QStringLiteral("http://127.0.0.1:9/");
        const RenderResult result = renderer.render(request, {});
        QCOMPARE(result.error, SnapshotError::StartFailed);
        QVERIFY(result.image.isNull());
    }

    // A run that overruns is killed together with the programs it started.
    void overrunEndsTheWholeGroup()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("child.pid"));
        int calls = 0;
        // The shell starts a background sleep, writes its process id to the file and waits; with a
        // 300 ms limit the run must time out, and the callback must have been called at least once
        // while it ran.
        const BoundedRun run = runBounded(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("sleep 600 & echo $! > '%1'; wait").arg(pidFile)},
            QProcessEnvironment::systemEnvironment(), 300, [&](int) { ++calls; });
        QCOMPARE(run.outcome, BoundedRun::TimedOut);
        QVERIFY(calls > 0);
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // toInt() gives 0 if the file doesn't hold a number, which the next check catches.
        const pid_t child = pid_t(f.readAll().trimmed().toInt());
        QVERIFY(child > 0);
        // Gone, or at most a zombie waiting for init to reap it.
        QVERIFY(QTest::qWaitFor([&] {
            // kill with signal 0 only checks that the process exists; it fails once the process is
            // gone.
            if (::kill(child, 0) != 0)
                return true;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            // In /proc/<pid>/stat the state letter follows the closing bracket of the command
            // name, and "Z" marks a zombie.
            return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
        }));
    }

    void finishedRun()
    {
        // A run inside its limit reports Finished with the shell's exit code 3 and its captured
        // output; an empty callback is accepted.
        const BoundedRun run = runBounded(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo hi; exit 3")},
                                          QProcessEnvironment::systemEnvironment(), 30000, {});
        QCOMPARE(run.outcome, BoundedRun::Finished);
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.output.trimmed(), QStringLiteral("hi"));
    }
};

QTEST_GUILESS_MAIN(TestChromiumRenderer)
#include "tst_chromiumrenderer.moc"
