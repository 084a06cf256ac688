#pragma once
#include "channels/KeywordService.h"

#include <QObject>
#include <QSize>
#include <QStringList>

#include <memory>

class KeywordPanel;
class Navigator;
class OfflineStore;
class ProcessLauncher;
class TouchDial;
class QWidget;

// The keyword content service, its feeds and panel, the offline store and the touch dial.
// While the keyword panel is open the keys type into it.
class ChannelCommands {
public:
    virtual ~ChannelCommands() = default;
    virtual bool feedMode() const = 0;
    virtual void getWebContent(const QString &keyword) = 0;
    virtual void fileLocalContent(const QString &keyword) = 0;
    virtual void showTouchDial() = 0;
    virtual void setChannelDial(qint32 channel) = 0;
    virtual bool keywordPanelVisible() const = 0;
    virtual void openKeywordPanel() = 0;
    virtual void acceptKeywordPanel() = 0;
    virtual void closeKeywordPanel() = 0;
    virtual void togglePrivateKeyword() = 0;
    // Alt+O: web pictures are filed for offline use, or no longer; answers the new state.
    virtual bool toggleOfflineMode() = 0;
};

// What the panel and the dial work on beyond the keyword's list work: the window and its
// picture box, whose sizes the panel borrows and gives back; the list, which the dial
// steps through and the offline store files; and the program's folder, where the dial
// finds its command files.
struct ChannelWindow {
    QWidget &window;
    QWidget &pictureBox;
    Navigator &navigator;
    QString programFolder;
};

// The keyword service, its panel over the window, filing the list into the offline store and
// the touch dial, as the keys reach them.
class Channels final : public QObject, public ChannelCommands {
    Q_OBJECT
public:
    Channels(KeywordService::Services services, KeywordHost &host, OfflineStore &store, ChannelWindow window);
    ~Channels() override;

    KeywordService &service() { return m_service; }
    KeywordPanel &panel() { return *m_panel; }
    // The dial, once it was opened.
    TouchDial *dial() const { return m_dial.get(); }
    // Start-up: the panel starts masked, with its notice.
    void startUp();
    // The window is closing: the dial goes with it.
    void closeDial();

    // Channel commands
    bool feedMode() const override { return m_service.feedMode(); }
    void getWebContent(const QString &keyword) override { m_service.getWebContent(keyword); }
    void fileLocalContent(const QString &keyword) override;
    void showTouchDial() override;
    void setChannelDial(qint32 channel) override;
    bool keywordPanelVisible() const override;
    void openKeywordPanel() override;
    void acceptKeywordPanel() override;
    void closeKeywordPanel() override;
    void togglePrivateKeyword() override;
    bool toggleOfflineMode() override;

private:
    void panelClosed();
    // The picture takes this size and the window follows it.
    void setPictureSize(QSize size);

    OfflineStore &m_store;
    ProcessLauncher &m_launcher;
    ChannelWindow m_window;
    KeywordPanel *m_panel; // a child of the window
    KeywordService m_service;
    std::unique_ptr<TouchDial> m_dial;
    QSize m_savedPictureSize;
};
