// The share's INI file as anyone who can write to the share may write it, read the way the
// window reads it: the program a picture is sent to (AppSend and AppParam), the trigger
// command run after each step, and the keyword shortcuts. Whatever the file says, a
// picture's path and the values filled into a command stay one argument each, programs are
// started without a shell, a "?" keyword never starts a program by a path, and a "." keyword
// reads only folders inside the share.
#include "Fakes.h"
#include "FakeWebClient.h"
#include "FuzzInput.h"
#include "Fixture.h"
#include "channels/KeywordService.h"
#include "config/IniFile.h"
#include "config/MeetingPoints.h"
#include "config/ShareIni.h"
#include "config/StartupFacts.h"
#include "content/Navigator.h"
#include "reflection/Sharing.h"

#include <QDir>

namespace {

// A picture whose name holds everything a command line could take apart.
const QString Picture = QStringLiteral("/pics/a \"b\" %1 %url 'c'.jpg");

QTemporaryDir *folder = nullptr;

struct Window final : SharingHost, KeywordHost, KeywordPanelView {
    QStringList folders; // the patterns a "." keyword loaded
    std::optional<QString> fillVariables(const QString &text) override { return text; }
    void keepFocus() override {}
    std::optional<QString> promptText(const QString &, const QString &, const QString &) override { return {}; }
    QString keywordUrl() const override { return {}; }
    bool loadFolder(const QString &pattern) override
    {
        folders << pattern;
        return true;
    }
    void pasteAddress(const QString &) override {}
    void loadFeed(const QStringList &) override {}
    bool slideVertical() const override { return false; }
    void slideToFirst(bool) override {}
    bool panelVisible() const override { return false; }
    void showPanel() override {}
    void hidePanel() override {}
    void showNoContent() override {}
};

QString share()
{
    return folder->filePath(QStringLiteral("share"));
}

void sendTo(FakeSettings &settings, const ShareIni &ini)
{
    Window window;
    FakeLauncher launcher;
    FakeWebClient web;
    FakeClock clock;
    Navigator navigator(launcher, settings, QString());
    StartupFacts facts;
    facts.tempPath = folder->filePath(QStringLiteral("tmp/"));
    Sharing sharing({settings, launcher, web, clock}, navigator, window, facts, QStringLiteral("/opt/korva/korvacm"));
    sharing.sendToApp(Picture);

    const QStringList program = ProcessLauncher::splitCommandLine(
        ini.read(QLatin1String(ShareIniKey::Settings), QLatin1String(ShareIniKey::AppSend)));
    if (launcher.starts.size() > 1)
        __builtin_trap();
    if (launcher.starts.isEmpty())
        return;
    const FakeLauncher::Start &start = launcher.starts.first();
    if (start.program.isEmpty() || start.program != program.value(0))
        __builtin_trap(); // the program is the first word of AppSend
    if (start.arguments.value(program.size() - 1) != Picture)
        __builtin_trap(); // the picture follows the program's own words, whole
}

void trigger(const ShareIni &ini, const QString &keyword)
{
    const QString command = ini.triggerCommand(keyword);
    if (command.isEmpty())
        return;
    Window window;
    FakeLauncher launcher;
    FakeSettings settings;
    Navigator navigator(launcher, settings, QString());
    navigator.resetList(Picture);
    navigator.append(Picture);
    navigator.setTriggerCommand(command);
    navigator.showNext();
    const QStringList pieces = ProcessLauncher::splitCommandLine(command);
    const int starts = pieces.isEmpty() || pieces.first().isEmpty() ? 0 : 1;
    if (launcher.starts.size() > starts)
        __builtin_trap();
    if (!launcher.starts.isEmpty() && launcher.starts.first().arguments.size() != pieces.size() - 1)
        __builtin_trap(); // a filled value never adds or removes an argument
}

void shortcuts(const FakeSettings &settings, const QString &path)
{
    IniFile file;
    file.setFileName(path);
    QStringList keys, values;
    file.readSection(QLatin1String(ShareIniKey::KeywordShortcuts), keys, values);
    keys = keys.mid(0, 6);
    keys << QStringLiteral("documents") << QStringLiteral("..") << QString();

    Window window;
    FakeSystemInfo system;
    FakeShell shell;
    FakeWebClient web;
    StartupFacts facts;
    facts.siteBaseUrl = QStringLiteral("http://127.0.0.1:9");
    for (const bool programsStart : {false, true}) {
        FakeLauncher launcher;
        launcher.succeed = programsStart;
        KeywordService service({settings, system, launcher, shell, web, facts}, window, window);
        for (const QString &key : std::as_const(keys)) {
            service.getWebContent(u'?' + key);
            service.getWebContent(u'.' + key);
        }
        for (const FakeLauncher::Start &start : std::as_const(launcher.starts)) {
            if (start.program.contains(u'/') || !start.arguments.isEmpty())
                __builtin_trap(); // a program by its bare name, without arguments
        }
    }
    for (const QString &pattern : std::as_const(window.folders)) {
        if (!pattern.startsWith(share() + u'/') || pattern.split(u'/').contains(QLatin1String("..")))
            __builtin_trap(); // only folders inside the share
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    folder = new QTemporaryDir;
    QDir().mkpath(share());
    QDir().mkpath(folder->filePath(QStringLiteral("tmp")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FakeSettings settings;
    settings.values[QLatin1String(Setting::Share)] = share();
    const ShareIni ini(settings);
    fixture::write(ini.path(), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    sendTo(settings, ini);
    trigger(ini, QString());
    // The keyword of the first trigger section the file holds, as a keyword's trigger is read.
    IniFile file;
    file.setFileName(ini.path());
    QStringList sections;
    file.sectionNames(sections);
    for (const QString &section : std::as_const(sections)) {
        if (section.startsWith(QLatin1String(ShareIniKey::TriggerPrefix), Qt::CaseInsensitive) && section.size() > 8) {
            trigger(ini, section.mid(8));
            break;
        }
    }
    shortcuts(settings, ini.path());
    return 0;
}
