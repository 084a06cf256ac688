// The online update's digest lines as the product site (or whoever answers in its place)
// sends them, and the version text beside them: a digest is 32 bytes read from a line that
// names the file, and the updater starts only when both downloads match the digests
// published for them. The input's first text answers both digest requests, the second the
// version request.
#include "Fakes.h"
#include "FakeWebClient.h"
#include "FuzzInput.h"
#include "config/MeetingPoints.h"
#include "web/OnlineUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
const QString Site = QStringLiteral("http://127.0.0.1:9");
const QByteArray ProgramBytes = "the new program";
const QByteArray UpdaterBytes = "the updater";
QTemporaryDir *temp = nullptr;

QString hexDigest(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    temp = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [sums, version] = fuzzTwoTexts(data, size);
    for (const QString &name : {QStringLiteral("korvacm.exe"), QStringLiteral("Update.exe")}) {
        const std::optional<QByteArray> digest = OnlineUpdate::publishedDigest(sums, name);
        if (digest && digest->size() != 32)
            __builtin_trap();
        if (digest && !sums.contains(name))
            __builtin_trap(); // a digest comes from a line that names the file
    }

    FakeWebClient web;
    const QString program = Site + QLatin1String(WebPath::UpdateProgram);
    const QString updater = Site + QLatin1String(WebPath::Updater);
    web.answers[program + QLatin1String(".sha256")] = sums;
    web.answers[updater + QLatin1String(".sha256")] = sums;
    web.answers[Site + QLatin1String(WebPath::UpdateVersion)] = version;
    web.files[program] = ProgramBytes;
    web.files[updater] = UpdaterBytes;
    FakeLauncher launcher;
    OnlineUpdate update(web, launcher);
    const OnlineUpdate::Request request{Site, temp->path() + u'/', QStringLiteral("korvacm"), QStringLiteral("/opt/korva"),
                                        QStringLiteral("1.0.0")};
    const OnlineUpdate::Outcome outcome = update.run(request);
    if ((outcome == OnlineUpdate::Outcome::Started) != (launcher.starts.size() == 1))
        __builtin_trap();
    if (outcome == OnlineUpdate::Outcome::Started) {
        const QString lower = sums.toLower();
        if (!lower.contains(hexDigest(ProgramBytes)) || !lower.contains(hexDigest(UpdaterBytes)))
            __builtin_trap(); // started without both digests published
        if (launcher.starts.first().arguments.size() != 1)
            __builtin_trap(); // the updater gets one argument, whatever the version text holds
        // A started update leaves its folder to the updater; here nobody takes it.
        QDir(QFileInfo(launcher.starts.first().program).path()).removeRecursively();
    }
    if (!QDir(temp->path()).isEmpty())
        __builtin_trap(); // a failed update leaves nothing behind
    return 0;
}
