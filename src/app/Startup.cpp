#include "app/Startup.h"

#include "app/CommandLine.h"
#include "app/MirrorState.h"
#include "base/TextStamps.h"
#include "web/Md5.h"
#include "app/UsageReport.h"
#include "config/MeetingPoints.h"
#include "config/SettingsStore.h"
#include "config/ShareIni.h"
#include "config/ProductPaths.h"
#include "platform/Clock.h"
#include "region/Locale.h"
#include "sysinfo/SystemInfo.h"
#include "base/FileHelpers.h"

#include <QFileInfo>

namespace {
const QString AlternateBrand = QStringLiteral("Tam Soro");
} // namespace

QString ProgramFile::folder() const
{
    return QFileInfo(path).absolutePath();
}

QString ProgramFile::exeName() const
{
    return QFileInfo(path).completeBaseName();
}

Startup::Outcome Startup::Load(const QString &commandLine)
{
    // 1. Opening
    SettingsStore &store = m_services.settings;
    m_mainVersion = store.value(QLatin1String(Setting::Version));
    m_mainSignature = store.value(QLatin1String(Setting::Signature));
    m_state.firstLoad = true;
    m_state.loadTime = m_services.clock.now();
    m_host.showWindow(false);
    m_commandLine = commandLine;
    m_target = commandLine;
    m_state.exeName = m_program.exeName();

    // 2-3
    kindOfStart();
    if (!countStart())
        return Outcome::End;

    // 4. Environment
    SystemInfo &system = m_services.system;
    m_state.computerName = system.MyComputerName();
    m_state.userNameUpper = system.GetWindowsUserName().toUpper();
    m_state.userInitials = m_state.userNameUpper.left(1) + m_state.userNameUpper.right(1);
    m_state.tempPath = system.GetWindowsTempPath();
    m_state.systemPath = system.GetWindowsSystemPath();
    m_state.siteBaseUrl = m_services.sites.product;

    // 5. Kiosk
    if (m_state.kioskMode) {
        const QString keyword = store.value(QLatin1String(Setting::ScreenSaverKeyword));
        m_target = QStringLiteral("content ") + (keyword.isEmpty() ? QStringLiteral("411") : keyword);
        m_state.slideHorizontal = true;
        if (m_host.otherInstanceRunning())
            return Outcome::End;
        if (m_services.GetWebText(m_state.siteBaseUrl + QLatin1String(WebPath::CheckOnline)).isEmpty())
            return Outcome::End;
        m_startSlideshow = true;
    }

    // 6-8
    const QString brand = m_state.kioskMode        ? QStringLiteral("Korva Z7W Pro ")
                          : m_state.keywordExeMode ? QStringLiteral("Korva 411 Pro ")
                                                   : QStringLiteral("Korva Dovodi Pro ");
    m_appName = brand + m_program.version;
    m_state.editorPath = store.value(QLatin1String(Setting::Editor));
    reportUse();
    settleLocale();

    // 9. Template variables; a failed expansion leaves the line as it was.
    if (const auto expanded = m_host.FillVariables(m_target))
        m_target = *expanded;

    // 10. A keyword address template
    if (CommandLine::isKeywordTemplate(m_target)) {
        m_state.keywordUrl = m_target;
        m_target.clear();
    }

    // 11-12
    keywordFromFileName();
    if (m_target.isEmpty())
        m_target = m_state.siteBaseUrl + QLatin1String(WebPath::Splash);

    // 13-15
    m_target = m_target.trimmed();
    m_dateSuffix = CommandLine::takeDateSuffix(m_target, m_services.clock.now());
    if (m_state.isClone)
        m_target.clear();
    m_host.DrawSetup();
    m_host.showWindow(false);

    // 16-17
    if (!readOptions())
        return Outcome::End;

    // 18-23: from here every failing step is skipped, and remembered.
    firstLoad();
    m_host.keywordPanelStart();
    if (!lockKiosk())
        return Outcome::End;
    secondLoad();

    // 24
    m_host.finishWindow(m_mouseModeOption);
    m_state.topMost = true;
    if (m_startSlideshow)
        m_host.StartSlideShow();
    return Outcome::Run;
}

void Startup::kindOfStart()
{
    const QString exe = m_state.exeName.toLower();
    m_state.kioskMode = CommandLine::isKioskLine(m_target) || exe == QLatin1String("tamsoro");
    m_state.keywordExeMode = exe.left(7) == QLatin1String("korvacm") && exe.mid(7, 1) == QLatin1String("-")
        && exe.size() > 9;
    m_state.brandTitle = exe.startsWith(QLatin1String("tamso")) ? AlternateBrand : QStringLiteral("Korva® Dovodi");
}

bool Startup::countStart()
{
    SettingsStore &store = m_services.settings;
    const bool initialised = !m_mainVersion.isEmpty() && !m_mainSignature.isEmpty();
    const QString today = m_services.clock.now().toString(QStringLiteral("yyyyMMdd"));
    if (m_state.kioskMode || initialised) {
        if (!m_state.kioskMode) {
            m_firstRun = store.value(QLatin1String(Setting::MirrorFolder)).isEmpty();
            m_actionWord = QStringLiteral("Reflect");
            m_state.previousRunDay = store.value(QLatin1String(Setting::MirrorLastRun));
            m_startCount = store.number(QLatin1String(Setting::MirrorReflections)) + 1;
            m_mainLastRun = store.value(QLatin1String(Setting::LastRun));
            m_state.mirrorVersion = m_program.version;
            store.setValue(QLatin1String(Setting::MirrorFolder), m_program.folder());
            store.setValue(QLatin1String(Setting::MirrorVersion), m_state.mirrorVersion);
            store.setValue(QLatin1String(Setting::MirrorLastRun), today);
            store.setValue(QLatin1String(Setting::MirrorReflections), QString::number(m_startCount));
        } else {
            m_actionWord = QStringLiteral("Ice");
            m_startCount = store.number(QLatin1String(Setting::KioskCount)) + 1;
            store.setValue(QLatin1String(Setting::KioskCount), QString::number(m_startCount));
        }
        return true;
    }
    if (m_state.keywordExeMode) {
        m_host.showInformation(QStringLiteral("Welcome to Korva 411"),
                               QStringList{QStringLiteral("Korva 411 is free add-on service for content delivery."),
                                           QStringLiteral("All copyrighted content is the property of their respective owners."),
                                           QStringLiteral("Your use of the service is subject to the terms of service online at ")
                                               + m_services.sites.productHost() + QStringLiteral("/411"),
                                           QString(),
                                           QStringLiteral("To disable this prompt at startup, download and run Korva at least once to initialize")}
                                   .join(u'\n'));
        m_actionWord = QStringLiteral("Ice");
        m_startCount = store.number(QLatin1String(Setting::MirrorReflections)) + 1;
        store.setValue(QLatin1String(Setting::MirrorReflections), QString::number(m_startCount));
        return true;
    }
    m_host.showInformation(m_state.brandTitle,
                           QStringList{QStringLiteral("Korva Dovodi is free add-on that extends the main KORVA application."),
                                       QStringLiteral("Please download KORVA at ") + m_services.sites.product + u' ',
                                       QStringLiteral("Korva Dovodi will run as a standalone app after Korva is initialized")}
                               .join(u'\n'));
    return false;
}

void Startup::reportUse()
{
    const QDateTime now = m_services.clock.now();
    UsageReport report;
    report.siteBaseUrl = m_state.siteBaseUrl;
    report.appName = m_appName;
    report.userInitials = m_state.userInitials;
    report.computerName = m_state.computerName;
    report.value = m_startCount;
    if (m_firstRun) {
        report.action = QStringLiteral("FirstRun");
        report.note = GeneralDate(now);
    } else if (now.toString(QStringLiteral("yyyyMMdd")) != m_state.previousRunDay) {
        report.action = m_actionWord;
        report.note = m_mainVersion + QStringLiteral(" -") + m_mainLastRun;
    } else {
        return;
    }
    // The screen as the report gives it, in whole pixels.
    report.screenWidthPx = m_host.screenSizePx().width();
    report.screenHeightPx = m_host.screenSizePx().height();
    m_services.GetWebText(report.address(m_services.system));
    if (m_firstRun && !m_state.kioskMode)
        m_host.About();
}

void Startup::settleLocale()
{
    LocaleSettler settler(m_services.settings, m_services.GetWebText, m_state.siteBaseUrl);
    const QString serial = m_services.system.GetVolumeSerial(QString());
    const auto r = settler.settle(m_state.kioskMode, m_state.brandTitle == AlternateBrand,
                                  [this] { return m_host.askRegion(m_state.brandTitle); }, m_state.computerName, serial);
    m_state.locale = r.locale;
    if (m_state.kioskMode) {
        m_state.region = r.region;
        m_state.group = r.group;
    }
    m_state.locationKey = r.locationKey;
}

void Startup::keywordFromFileName()
{
    const QString exe = m_state.exeName;
    const QString lower = exe.toLower();
    const bool alternate = lower.startsWith(QLatin1String("tamso"));
    if (!(lower.startsWith(QLatin1String("korvacm-")) && exe.size() > 9) && !alternate)
        return;
    QString keyword = exe.mid(8);
    keyword = ContentList::RemoveFileNameDuplicates(keyword).trimmed();
    if (alternate) {
        keyword = QStringLiteral("410");
        m_state.kioskMode = true;
    }
    SettingsStore &store = m_services.settings;
    store.setValue(QLatin1String(Setting::ScreenSaverKeyword), keyword.toLower());
    store.setValue(QLatin1String(Setting::KeywordKey), GetMD5(m_state.computerName.toLower() + u'.' + keyword));

    LocaleSettler::Result r{m_state.locale, m_state.region, m_state.group, m_state.locationKey};
    LocaleSettler(store, m_services.GetWebText, m_state.siteBaseUrl)
        .recover(r, m_state.computerName, m_services.system.GetVolumeSerial(QString()));
    m_state.locale = r.locale;
    m_state.locationKey = r.locationKey;

    m_target = QStringLiteral("content ") + store.value(QLatin1String(Setting::ScreenSaverKeyword));
}

bool Startup::readOptions()
{
    const CommandLine::Options o = CommandLine::takeOptions(m_target);
    m_startSlideshow = m_startSlideshow || o.startSlideshow;
    m_state.slideHorizontal = m_state.slideHorizontal || o.slideHorizontal;
    m_state.slideVertical = m_state.slideVertical || o.slideVertical;
    if (o.refreshMinutes)
        m_state.refreshMinutes = *o.refreshMinutes;
    m_mouseModeOption = o.mouseModeOption;
    m_subfolderSearch = o.subfolderSearch;
    if (!o.actionWord.isEmpty())
        m_state.actionWord = o.actionWord;
    m_state.contentFolder = o.contentFolder;
    if (m_state.contentFolder.isEmpty())
        m_state.contentFolder = ShareIni(m_services.settings).GetContentPath();
    if (m_state.contentFolder.isEmpty())
        m_state.contentFolder = ProductPaths::defaultContentFolder();
    m_state.idleExitSeconds = o.idleExitSeconds;
    m_host.enableTimer1(m_state.idleExitSeconds > 0);
    if (o.posXPx) {
        m_state.posXPx = *o.posXPx;
        m_state.posYPx = *o.posYPx;
    }
    if (o.fixedWidthPx) {
        m_state.fixedWidthPx = *o.fixedWidthPx;
        m_state.fixedHeightPx = *o.fixedHeightPx;
    }
    if (o.jpegQuality)
        m_state.jpegQuality = *o.jpegQuality;

    // 17. A snapshot start renders its page and ends.
    const auto web = CommandLine::webSnapshot(m_target);
    if (!web)
        return true;
    m_state.useSnapshotTool = web->useSnapshotTool;
    m_state.useFirefox = web->useFirefox;
    if (FileHelpers::FileFound(web->address) && FileHelpers::FileExt(web->address) == QLatin1String(".txt"))
        m_host.ReflectURLList(web->address, m_dateSuffix, web->useFirefox, web->useSnapshotTool);
    else
        m_host.ReflectURL(web->address, m_dateSuffix, web->useFirefox, web->useSnapshotTool);
    return false;
}

bool Startup::isCommandWord() const
{
    const QString t = m_target.toLower();
    return t == QLatin1String("clipboard") || t.startsWith(QLatin1String("txt ")) || t.startsWith(QLatin1String(".txt"))
        || t.startsWith(QLatin1String("desktop")) || t.startsWith(QLatin1String("content"))
        || t.startsWith(QLatin1String("text"));
}

void Startup::firstLoad()
{
    // 19. Command words and file lists
    const bool commandWord = isCommandWord();
    if (!commandWord) {
        m_sendToList = m_host.GetSendToFileList(m_target);
        if (m_sendToList == m_target)
            m_sendToList.clear();
    }
    m_target.remove(u'"');
    m_state.content.reset(m_target);

    // 20. First load
    if (!m_sendToList.isEmpty()) {
        m_state.content.lastIndex = -1;
        m_host.PasteURL(m_sendToList);
        // A list with no valid name leaves the one slot there was.
        if (m_state.content.lastIndex < 0)
            m_state.content.lastIndex = 0;
        m_state.content.currentIndex = 1;
        m_host.Back_Click();
    } else if (FileHelpers::IsURL(m_target)) {
        QString address = m_target;
        if (!m_host.GetWebJpeg(address))
            m_fallbackNeeded = true;
    } else if (FileHelpers::FileExt(m_target.toLower()) == QLatin1String(".png")) {
        if (!m_host.LoadPictureGdip(m_target))
            m_fallbackNeeded = true;
        m_host.showWindow(true);
    } else if (commandWord) {
        m_host.showWindow(true);
    } else {
        m_host.GetPictureURL(m_target);
        m_host.showWindow(true);
    }
    m_fallbackNeeded = m_fallbackNeeded || commandWord;
}

bool Startup::lockKiosk()
{
    if (!m_state.kioskMode)
        return true;
    m_state.instanceLockFile = FileHelpers::WriteAndHoldFile(
        m_state.tempPath + QLatin1String(LocalFile::KioskLock),
        m_state.userNameUpper + u'@' + m_state.computerName + QStringLiteral("\r\n") + m_program.folder());
    return m_state.instanceLockFile >= 0;
}

void Startup::secondLoad()
{
    const QString t = m_target.toLower();
    if (m_fallbackNeeded) {
        if (t == QLatin1String("text"))
            return m_host.showTextCaption(m_host.clipboardText());
        if (t == QLatin1String("clipboard")) {
            m_host.showClipboardBitmap();
            return;
        }
        if (t.startsWith(QLatin1String("txt ")))
            return m_host.showTextCaption(m_target.mid(4));
        if (t.startsWith(QLatin1String(".txt")))
            return m_host.showTextCaption(FileHelpers::LoadFromFile(m_target.mid(5)));
        if (t.startsWith(QLatin1String("content"))) {
            m_state.keyword = m_target.mid(8).trimmed();
            return m_host.GetWebContent(m_state.keyword);
        }
        if (t.startsWith(QLatin1String("desktop")))
            return m_host.GrabDesktop(m_target);
        if (FileHelpers::FileExt(t) == QLatin1String(".txt"))
            return m_host.LoadImagePlayList(m_target, QString());
        if (t == QLatin1String("paste"))
            return;
    }
    // The file rules
    if (!FileHelpers::FileFound(m_target) && !m_subfolderSearch)
        return;
    if (m_target.contains(u'*') || m_target.contains(u'?'))
        m_host.LoadImages(m_target, m_subfolderSearch);
    else if (FileHelpers::FileExt(t) == QLatin1String(".txt") && FileHelpers::FileFound(m_target))
        m_host.LoadImagePlayList(m_target, QString());
}
