#include "channels/Channels.h"

#include "base/Twips.h"
#include "channels/ChannelsLog.h"
#include "channels/KeywordPanel.h"
#include "channels/TouchDial.h"
#include "keys/PanelPlacement.h"
#include "platform/ProcessLauncher.h"
#include "web/OfflineStore.h"

#include <QWidget>

namespace {
// The program's title: the dial steers this window rather than running command files.
constexpr char ApplicationTitle[] = "Korva Dovodi";
} // namespace

Channels::Channels(KeywordService::Services services, ChannelHost &host, OfflineStore &store, QWidget &window)
    : m_host(host), m_store(store), m_launcher(services.launcher), m_window(window),
      m_panel(new KeywordPanel(&window)), m_service(services, host, *m_panel)
{
    connect(m_panel, &KeywordPanel::accepted, this, [this](const QString &keyword) { m_service.getWebContent(keyword); });
    connect(m_panel, &KeywordPanel::closed, this, &Channels::panelClosed);
}

Channels::~Channels() = default;

void Channels::startUp()
{
    m_panel->startUp();
}

void Channels::closeDial()
{
    if (m_dial)
        m_dial->close();
}

void Channels::fileLocalContent(const QString &keyword)
{
    m_store.fileLocalContent(keyword, m_host.listSources());
}

void Channels::showTouchDial()
{
    if (!m_dial) {
        m_dial = std::make_unique<TouchDial>(QLatin1String(ApplicationTitle), m_host.programFolder());
        connect(m_dial.get(), &TouchDial::entryChosen, this, [this](const QString &typed) { m_host.goToNumber(typed); });
        connect(m_dial.get(), &TouchDial::keywordChosen, this,
                [this](const QString &keyword) { m_service.getWebContent(keyword); });
        connect(m_dial.get(), &TouchDial::commandFileChosen, this, [this](const QString &path) {
            // Started as a program of its own, never through a shell.
            if (!m_launcher.start(path, {}, WindowStyle::NormalFocus))
                qCInfo(channelsLog).noquote() << "the dial cannot start" << path;
        });
    }
    m_dial->show();
    m_dial->raise();
}

void Channels::setChannelDial(qint32 channel)
{
    if (m_dial)
        m_dial->setChannelDial(channel);
}

bool Channels::keywordPanelVisible() const
{
    return m_panel->isVisible();
}

void Channels::openKeywordPanel()
{
    const PanelPlacement place = placePanel(m_host.windowSize(), m_panel->panelSize());
    m_savedPictureSize = m_host.pictureSize();
    if (place.windowTakesPanelSize) {
        m_panel->move(0, 0);
        m_panel->showPanel();
        m_host.setPictureSize(m_panel->size());
    } else {
        m_panel->move(place.position);
    }
}

void Channels::acceptKeywordPanel()
{
    m_panel->accept();
}

void Channels::closeKeywordPanel()
{
    m_panel->cancel();
}

void Channels::togglePrivateKeyword()
{
    m_panel->togglePrivate();
}

void Channels::panelClosed()
{
    // A size saved from a real picture comes back; a tiny or missing one is left alone.
    if (Twips::fromPixelsX(m_savedPictureSize.width()) > 100 && Twips::fromPixelsY(m_savedPictureSize.height()) > 100)
        m_host.setPictureSize(m_savedPictureSize);
}
