/*
 * Turns a keyword into content for the window's list through the host and panel interfaces.
 * getWebContent records the keyword, emits keywordRequested, then picks one branch by the first
 * character or the host's address template. The folder, template and feed branches emit
 * contentRequested. serviceKeyword sets m_feedMode and localFolder clears it, and refreshFeed
 * reads it to repeat m_keyword.
 */
#include "channels/KeywordService.h"

#include "base/FileHelpers.h"
#include "channels/ChannelsLog.h"
#include "channels/FeedText.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "config/ShareIni.h"
#include "config/StartupFacts.h"
#include "keys/KeyText.h"
#include "platform/ProcessLauncher.h"
#include "platform/ShellOpen.h"
#include "sysinfo/SystemInfo.h"
#include "web/WebClient.h"

#include <QFile>
#include <QUrl>

#include <utility>

KeywordService::KeywordService(Services services, KeywordHost &host, KeywordPanelView &panel)
    : m_services(services), m_host(host), m_panel(panel)
{
}

void KeywordService::getWebContent(QString keyword)
{
    // An empty keyword only brings up the panel: it still becomes m_keyword and is signalled, but
    // no branch below loads anything.
    if (keyword.isEmpty())
        m_panel.showPanel();
    // previous sets the slide direction in serviceKeyword. When refreshFeed passes m_keyword
    // itself, the by-value parameter keeps keyword intact and previous equals it.
    const QString previous = std::exchange(m_keyword, keyword);
    emit keywordRequested(keyword);
    // The prefix is dropped before dispatch: ".pets" reads the share's "pets" folder, and "?calc"
    // hands on "calc".
    if (keyword.startsWith(u'.'))
        return localFolder(keyword.mid(1));
    if (keyword.startsWith(u'?'))
        return commandKeyword(keyword.mid(1));
    const QString templateAddress = m_host.keywordUrl();
    if (!templateAddress.isEmpty() && !keyword.isEmpty()) {
        // The keyword fills one place of the address; it cannot add a path or a query.
        QString address = templateAddress;
        // Every "%Korva%" is replaced with the percent-encoded keyword: "my pics" becomes
        // "my%20pics". This branch leaves m_feedMode as it was.
        address.replace(QLatin1String("%Korva%"), QString::fromLatin1(QUrl::toPercentEncoding(keyword)));
        m_host.pasteAddress(address);
        m_panel.hidePanel();
        emit contentRequested();
        return;
    }
    if (!keyword.isEmpty())
        serviceKeyword(keyword, previous);
}

void KeywordService::localFolder(const QString &rest)
{
    const QString share = ProductPaths::share(m_services.settings);
    const QString pattern = rest.trimmed().isEmpty() ? share + QLatin1String("/*.jpg")
                                                     : share + u'/' + rest + QLatin1String("/*.jpg");
    // Only folders inside the share are read.
    if (share.isEmpty() || rest.split(u'/').contains(QLatin1String("..")) || !m_host.loadFolder(pattern)) {
        m_panel.showNoContent();
        return;
    }
    m_panel.hidePanel();
    // The list no longer comes from a feed, so refreshFeed leaves it alone.
    m_feedMode = false;
    emit contentRequested();
}

void KeywordService::commandKeyword(const QString &rest)
{
    // A program found on the search path by its plain name, started without a shell and
    // without arguments; anything with a folder in it is not a program name.
    const QString program = (rest + QLatin1String(".exe")).trimmed();
    const bool started = !rest.trimmed().isEmpty() && !program.contains(u'/')
                         && m_services.launcher.start(program, {}, WindowStyle::NormalFocus);
    if (!started)
        executeKeyword(rest);
    // The panel closes whether or not anything started.
    if (m_panel.panelVisible())
        m_panel.hidePanel();
}

void KeywordService::executeKeyword(const QString &keyword)
{
    // A shortcut entry in the share's ini under this keyword wins; without one, the trimmed
    // keyword itself is the target.
    QString value = ShareIni(m_services.settings).readProgram(QLatin1String(ShareIniKey::KeywordShortcuts), keyword);
    if (value.isEmpty())
        value = keyword.trimmed();
    const SystemInfo &system = m_services.system;
    // The words match in any case: "Pictures" and "PICTURES" both open the pictures folder.
    const QString word = value.toLower();
    QString folder;
    if (word == QLatin1String("documents"))
        folder = system.documentsPath();
    else if (word == QLatin1String("pictures"))
        folder = system.picturesPath();
    else if (word == QLatin1String("desktop"))
        folder = system.desktopPath();
    else if (word == QLatin1String("korvapix"))
        folder = system.documentsPath() + QLatin1String("/KorvaPix");
    else if (word == QLatin1String("mirror.share"))
        folder = ProductPaths::share(m_services.settings);
    else if (value.isEmpty())
        return;
    else
        folder = value;
    // Anything else is handed to the desktop as it stands, and a refusal is only logged.
    if (!m_services.shell.open(folder))
        qCInfo(channelsLog).noquote() << "the desktop cannot open the keyword's target";
}

void KeywordService::serviceKeyword(const QString &keyword, const QString &previous)
{
    const StartupFacts &f = m_services.facts;
    const QString address = FeedText::request(f.siteBaseUrl, keyword, f.kioskMode, f.locale, f.region, f.group);
    // Set before the first picture shows, so an offline copy of it goes to the keyword's
    // folder; a failed fetch sets it as well.
    m_feedMode = true;
    // An empty list covers both a site that does not answer and a body with no usable line.
    const QStringList entries = fetchFeed(address);
    if (entries.isEmpty()) {
        // The list stays as it was.
        m_panel.showNoContent();
    } else {
        m_host.loadFeed(entries);
        m_panel.hidePanel();
    }
    // With previous "5" and keyword "6", forward is true and entry 0 comes from below.
    if (!entries.isEmpty() && KeyText::numericValue(keyword) && m_host.slideVertical()) {
        // Channels compare as text: channel 10 after channel 9 comes from above.
        m_host.slideToFirst(keyword > previous);
    }
    // Emitted after an empty answer too.
    emit contentRequested();
}

QStringList KeywordService::fetchFeed(const QString &address)
{
    const QString file = m_services.web.fetchFeed(address);
    if (file.isEmpty()) {
        qCInfo(channelsLog) << "no feed for the keyword: the site does not answer";
        return {};
    }
    QByteArray body;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        body = f.readAll();
    f.close();
    // The file is removed whether or not it opened; an unopened file leaves body empty, which
    // entries turns into no list.
    QFile::remove(file);
    QStringList entries = FeedText::entries(body);
    if (entries.isEmpty())
        qCInfo(channelsLog) << "the feed for the keyword holds no picture sources";
    return entries;
}

void KeywordService::refreshFeed()
{
    // A feed repeats the whole request, signals and slide included.
    if (m_feedMode)
        getWebContent(m_keyword);
}
