// How long expanding the template variables of a source takes, for the sources that need
// no web request (every showing of a picture expands its source once).
#include "config/SettingsStore.h"
#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "sysinfo/LinuxSystemInfo.h"
#include "web/Md5.h"
#include "web/TemplateVariables.h"
#include "web/WebClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <functional>

namespace {

// Every download or fetch fails or comes back empty, so no expansion waits on the network.
class NoWeb final : public WebClient {
public:
    bool downloadToFile(const QString &, const QString &) override { return false; }
    QString fetchText(const QString &) override { return {}; }
    QString fetchFile(const QString &) override { return {}; }
    QString fetchFeed(const QString &) override { return {}; }
};

// Every setting reads as the same path and writes are dropped, so each round expands against the
// same settings.
class NoSettings final : public SettingsStore {
public:
    QString value(const QString &) const override { return QStringLiteral("/srv/share"); }
    void setValue(const QString &, const QString &) override {}
};

// The result is the mean per call: total ns / rounds / 1000. For example, 200,000,000 ns over
// 100,000 rounds prints 2 us. Building the QString inside the lambda is part of the time.
void measure(QTextStream &out, const char *label, int rounds, const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i)
        work();
    out << label << ": " << double(t.nsecsElapsed()) / rounds / 1000.0 << " us each (" << rounds << " rounds)\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SystemClock clock;
    SystemRandom random;
    NoSettings settings;
    LinuxSystemInfo system;
    NoWeb web;
    TemplateVariables vars(clock, random, settings, system, Sites::load(), web);
    const VariableContext context{QStringLiteral("XX"), QStringLiteral("R"), QStringLiteral("G"),
                                  QStringLiteral("k"), QStringLiteral("/opt/korva")};
    QTextStream out(stdout);
    // A text with no % sign, as the floor for a source that has nothing to expand.
    measure(out, "plain path", 100000, [&] {
        QString s = QStringLiteral("/home/user/Pictures/holiday/beach_0042.jpg");
        vars.fillVariables(s, context);
    });
    // The label calls this dated and random, so each round also reads the clock and random source
    // given to vars.
    measure(out, "dated and random address", 100000, [&] {
        QString s = QStringLiteral("%domain1%/daily/%yyyy%/%mm%/%dd%/pic%r##%_%dice%.jpg");
        vars.fillVariables(s, context);
    });
    // The lambda captures nothing; only the hash of one fixed name is timed.
    measure(out, "md5 of a file name", 100000, [] { md5Hex(QStringLiteral("KPic_20260303-093015_www.example.org")); });
    return 0;
}
