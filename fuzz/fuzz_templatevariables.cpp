// Picture sources with template variables, expanded with fixed dates and draws and a web
// client that answers every question with the input's second text (so %wall% answers are
// hostile too).
#include "FakeWebClient.h"
#include "Fakes.h"
#include "FuzzInput.h"
#include "web/TemplateVariables.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

namespace {
class AnsweringWeb final : public WebClient {
public:
    QString answer;
    bool downloadToFile(const QString &, const QString &) override { return false; }
    QString fetchText(const QString &) override { return answer; }
    QString fetchFile(const QString &) override { return {}; }
    QString fetchFeed(const QString &) override { return {}; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto [text, answer] = fuzzTwoTexts(data, size);
    static FakeClock clock;
    clock.at = QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59));
    FakeRandom random;
    random.draws << 0.0 << 0.5 << 0.999;
    static FakeSettings settings;
    settings.values[QStringLiteral("Dovodi.Share")] = QStringLiteral("/srv/share");
    static FakeSystemInfo system;
    Sites sites;
    sites.product = QStringLiteral("http://127.0.0.1:9");
    sites.secondary = sites.product;
    AnsweringWeb web;
    web.answer = answer;
    TemplateVariables vars(clock, random, settings, system, sites, web);
    const VariableContext context{QStringLiteral("XX"), QStringLiteral("R7"), QStringLiteral("G3"),
                                  QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("/opt/korva")};
    vars.fillVariables(text, context);
    return 0;
}
