/*
 * Carries the channel commands to the keyword service, the keyword panel, the offline store and
 * the touch dial. The panel lives over the main window. The window's picture size is saved when
 * the panel opens and restored when it closes. The dial is made on first use and steers the
 * navigator, fetches keywords or starts command files as separate programs. Filing for offline use
 * hands the store the sources of every entry in use in the navigator's list.
 */
#include "channels/Channels.h"

#include "base/Twips.h"
#include "channels/ChannelsLog.h"
#include "channels/KeywordPanel.h"
#include "channels/TouchDial.h"
#include "content/Navigator.h"
#include "window/PanelPlacement.h"
#include "platform/ProcessLauncher.h"
#include "web/OfflineStore.h"

#include <QWidget>

namespace {
// The program's title: the dial steers this window rather than running command files.
constexpr char ApplicationTitle[] = "Korva Dovodi";
} // namespace

// The member m_panel is declared before m_service, so the panel exists by the time the service is
// given a reference to it. A keyword accepted in the panel is fetched from the web, and closing
// the panel restores the picture size.
Channels::Channels(KeywordService::Services services, KeywordHost &host, OfflineStore &store, ChannelWindow window)
    : m_store(store), m_launcher(services.launcher), m_window(std::move(window)),
      m_panel(new KeywordPanel(&m_window.window)), m_service(services, host, *m_panel)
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
    // The entries in use, not the slots the list keeps beyond its end.
    const ContentList &list = m_window.navigator.list();
    QStringList sources;
    // The bound is inclusive: lastIndex is the last entry in use.
    for (int i = 0; i <= list.lastIndex; ++i)
        sources << list.at(i).source;
    m_store.fileLocalContent(keyword, sources);
}

void Channels::showTouchDial()
{
    // Built and connected only on the first call. Later calls just show and raise the same dial,
    // so its signals are never connected twice.
    if (!m_dial) {
        m_dial = std::make_unique<TouchDial>(QLatin1String(ApplicationTitle), m_window.programFolder);
        connect(m_dial.get(), &TouchDial::entryChosen, &m_window.navigator, &Navigator::goToNumber);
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
    // The picture size is saved before the panel may take over the window. When the panel needs
    // the window's whole size, it sits at the top-left corner and the picture and window take its
    // size. Otherwise it is only moved to the place found for it.
    const PanelPlacement place = placePanel(m_window.window.size(), m_panel->panelSize());
    m_savedPictureSize = m_window.pictureBox.size();
    if (place.windowTakesPanelSize) {
        m_panel->move(0, 0);
        m_panel->showPanel();
        setPictureSize(m_panel->size());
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

bool Channels::toggleOfflineMode()
{
    return m_store.toggleOfflineMode();
}

void Channels::panelClosed()
{
    // A size saved from a real picture comes back; a tiny or missing one is left alone.
    if (Twips::fromPixelsX(m_savedPictureSize.width()) > 100 && Twips::fromPixelsY(m_savedPictureSize.height()) > 100)
        setPictureSize(m_savedPictureSize);
}

void Channels::setPictureSize(QSize size)
{
    // The picture box is resized first, then the window is resized to the same size.
    m_window.pictureBox.resize(size);
    m_window.window.resize(size);
}
