// Folder listing and the recursive search on 100,000 files, beside find(1) doing the same
// work, and the longest time the window would go without handling its events meanwhile.
//   bench_listing [FILES]   (default 100000; the files are made in a temporary folder)
#include "config/SettingsStore.h"
#include "content/ListHost.h"
#include "content/ListSources.h"
#include "platform/Clock.h"
#include "platform/ProcessLauncher.h"
#include "search/FileSearch.h"
#include "sysinfo/LinuxSystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {
// Stands in for the window in each of the three roles ListSources takes from it: text comes back
// unchanged, prompts and the clipboard give nothing, and opening, closing and saving do nothing.
// The timed calls therefore do no window work through it.
class QuietHost final : public ListHost, public SaveStripView, public ListSaving {
public:
    std::optional<QString> fillVariables(const QString &text) override { return text; }
    QString clipboardText() const override { return {}; }
    std::optional<QString> promptText(const QString &, const QString &, const QString &) override { return {}; }
    QString lastListName() const override { return {}; }
    bool fitsWindow() const override { return true; }
    void open(const QString &, qsizetype, qsizetype) override {}
    void closeStrip() override {}
    void saveList(const QString &) override {}
};

// Creates or empties the file with plain POSIX calls, so making 100,000 files costs little more
// than the system calls. A file that cannot be opened is skipped without a message.
void touch(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0)
        ::close(fd);
}

void makeFlat(const QString &folder, int files)
{
    QDir().mkpath(folder);
    // Numbers are padded to six digits, so i = 42 gives img_000042.jpg, and the names sort in
    // creation order up to 999,999 files.
    for (int i = 0; i < files; ++i)
        touch(QStringLiteral("%1/img_%2.jpg").arg(folder).arg(i, 6, 10, QLatin1Char('0')));
}

// 100 folders of 10 sub-folders of files, plus a dot-folder the search must skip.
void makeTree(const QString &root, int files)
{
    // The files are spread over 1,000 leaves, and integer division drops the rest. For example,
    // 100,500 files gives 100 per leaf and 100,000 in the tree, which is why main prints (files /
    // 1000) * 1000.
    const int perLeaf = qMax(1, files / 1000);
    for (int a = 0; a < 100; ++a) {
        for (int b = 0; b < 10; ++b) {
            const QString leaf = QStringLiteral("%1/d%2/s%3").arg(root).arg(a, 2, 10, QLatin1Char('0')).arg(b);
            QDir().mkpath(leaf);
            for (int i = 0; i < perLeaf; ++i)
                touch(QStringLiteral("%1/p%2.jpg").arg(leaf).arg(i, 4, 10, QLatin1Char('0')));
        }
    }
    // find leaves this folder out through its -name ".*" -prune rule, so both sides should report
    // the same count.
    QDir().mkpath(root + "/.thumbs");
    touch(root + "/.thumbs/skip.jpg");
}

// ms is the whole time of one round, longestGapMs is its worst stretch between timer ticks, and
// found is the count the work itself reports.
struct Run {
    double ms = 0;
    double longestGapMs = 0;
    qint64 found = 0;
};

// Best of three; a 5 ms timer stands for the window's events and records the longest wait.
Run measure(const std::function<qint64()> &work)
{
    // Starting at 1e18 ms means the first round always becomes the best.
    Run best{1e18, 0, 0};
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer sinceTick, total;
        double gap = 0;
        QTimer timer;
        timer.setInterval(5);
        // A QTimer only fires while events are being processed. The work runs directly in main, so
        // ticks come only if the work processes events itself. Work that never does leaves one gap
        // as long as the whole round.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            gap = qMax(gap, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        timer.start();
        sinceTick.start();
        total.start();
        const qint64 found = work();
        const double ms = total.nsecsElapsed() / 1e6;
        // This closes the last stretch, from the final tick (or the start) to the end of the work.
        gap = qMax(gap, sinceTick.nsecsElapsed() / 1e6);
        timer.stop();
        // The gap reported is the one from the fastest round, not the smallest gap over the three
        // rounds.
        if (ms < best.ms)
            best = {ms, gap, found};
    }
    return best;
}

Run measureFind(const QStringList &arguments)
{
    Run best{1e18, 0, 0};
    for (int round = 0; round < 3; ++round) {
        QProcess find;
        QElapsedTimer total;
        total.start();
        find.start(QStringLiteral("find"), arguments);
        // With -1 there is no time-out. If find cannot start, the call returns at once and zero
        // lines are counted.
        find.waitForFinished(-1);
        const double ms = total.nsecsElapsed() / 1e6;
        // find prints one path per line, so the line count is the number of files found.
        const qint64 lines = find.readAllStandardOutput().count('\n');
        if (ms < best.ms)
            best = {ms, 0, lines};
    }
    return best;
}

void print(const char *what, const Run &ours, const Run &find)
{
    std::printf("%-44s %9.1f ms  %7lld found  longest event gap %6.1f ms | find %8.1f ms  %7lld found\n",
                what, ours.ms, qlonglong(ours.found), ours.longestGapMs, find.ms, qlonglong(find.found));
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Anything below 1,000, including a non-number (toInt gives 0), becomes 1,000, so every leaf
    // of the tree gets at least one file.
    const int files = argc > 1 ? qMax(1000, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_listing: no temporary folder\n");
        return 1;
    }
    const QString flat = dir.filePath("flat"), tree = dir.filePath("tree");
    QElapsedTimer making;
    making.start();
    makeFlat(flat, files);
    makeTree(tree, files);
    std::printf("made %d files in a flat folder and %d in a tree under %s in %.1f s\n", files,
                (files / 1000) * 1000, qPrintable(dir.path()), making.elapsed() / 1000.0);

    QuietHost host;
    SystemLauncher launcher;
    FileSettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    Navigator navigator(launcher, settings, QString());
    LinuxSystemInfo system;
    SystemClock clock;
    // The same QuietHost fills all three host roles.
    ListSources sources(navigator, {system, clock, QDir::currentPath()}, host, host, host);
    const ContentList &list = navigator.list();
    // -maxdepth 1 keeps find in the folder itself, matching a non-recursive listing.
    const QStringList findFlat{flat, "-maxdepth", "1", "-type", "f", "-iname", "*.jpg"};
    const QStringList findTree{tree, "-name", ".*", "-prune", "-o", "-type", "f", "-iname", "*.jpg", "-print"};
    // The find runs are timed once, up front, and the same result is printed beside each of our
    // rows that uses the same folder.
    const Run findFlatRun = measureFind(findFlat);
    const Run findTreeRun = measureFind(findTree);

    print("listFiles flat/*.jpg", measure([&] {
              qint32 count = 0;
              sources.listFiles(flat + "/*.jpg", count);
              return qint64(count);
          }), findFlatRun);
    print("loadImages flat/*.jpg (list holds 32,768)", measure([&] {
              sources.loadImages(flat + "/*.jpg", false);
              // The count is read from the navigator's list after the load, not returned by
              // loadImages.
              return qint64(list.lastIndex) + 1;
          }), findFlatRun);
    print("drop of the flat folder (list holds 32,768)", measure([&] {
              // Resetting first means each of the three rounds drops into an empty list.
              navigator.resetList(QString());
              sources.dropFiles({flat});
              return qint64(list.lastIndex);
          }), findFlatRun);
    print("searchFiles tree *.jpg", measure([&] {
              qint32 count = 0, examined = 0, seconds = 0;
              // count, examined and seconds are filled in by the call; only count is reported.
              searchFiles(tree, "*.jpg", count, examined, seconds, true, false, true);
              return qint64(count);
          }), findTreeRun);
    print("loadImages tree/*.jpg with sub-folders", measure([&] {
              sources.loadImages(tree + "/*.jpg", true);
              return qint64(list.lastIndex) + 1;
          }), findTreeRun);
    std::printf("find commands: find %s\n               find %s\n", qPrintable(findFlat.join(' ')),
                qPrintable(findTree.join(' ')));
    return 0;
}
