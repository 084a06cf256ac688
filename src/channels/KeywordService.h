#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class ProcessLauncher;
class SettingsStore;
class ShellOpen;
class SystemInfo;
class WebClient;
struct StartupFacts;

// The keyword panel as the service sees it.
class KeywordPanelView {
public:
    virtual ~KeywordPanelView() = default;
    virtual bool panelVisible() const = 0;
    // Shows the panel with its text box focused and its text selected.
    virtual void showPanel() = 0;
    virtual void hidePanel() = 0;
    // "No Content Available for Keyword" under the text box.
    virtual void showNoContent() = 0;
};

// What a keyword does to the window's content list.
class KeywordHost {
public:
    virtual ~KeywordHost() = default;
    // The web-address template holding "%Korva%" ("" when none).
    virtual QString keywordUrl() const = 0;
    // The pictures matching the pattern, without sub-folders, first one current and shown;
    // false (the list untouched) when none matched.
    virtual bool loadFolder(const QString &pattern) = 0;
    // A picture or list address, as if pasted.
    virtual void pasteAddress(const QString &address) = 0;
    // The list becomes these entries; entry 0 is current and shown.
    virtual void loadFeed(const QStringList &entries) = 0;
    virtual bool slideVertical() const = 0;
    // Entry 0 comes in with a vertical slide, from below (forward) or from above.
    virtual void slideToFirst(bool forward) = 0;
};

// The keyword content service: a keyword typed, dialled, sent or given at start-up becomes a
// list of pictures. "." keywords load a folder of the share, "?" keywords start a program
// (without a shell) or open a shortcut, a keyword address template is filled, and any other
// keyword is asked of the product site's feed. It owns the keyword of the last request and
// whether the list came from a feed.
class KeywordService final : public QObject {
    Q_OBJECT
public:
    struct Services {
        const SettingsStore &settings;
        const SystemInfo &system;
        ProcessLauncher &launcher;
        ShellOpen &shell;
        WebClient &web;
        const StartupFacts &facts;
    };
    KeywordService(Services services, KeywordHost &host, KeywordPanelView &panel);

    static constexpr char NoContentText[] = "No Content Available for Keyword";

    // Taken by value: callers pass the keyword this very call replaces.
    void getWebContent(QString keyword);
    // The shortcut words, the share's keyword shortcuts, or the text handed to the desktop.
    void executeKeyword(const QString &keyword);
    // The feed refresh: the last keyword again, while the list came from a feed.
    void refreshFeed();

    const QString &keyword() const { return m_keyword; }
    bool feedMode() const { return m_feedMode; }

signals:
    // Every request, before it runs: the keys step channels from it.
    void keywordRequested(const QString &keyword);
    // Content was asked for: the feed refresh counts its minutes from here.
    void contentRequested();

private:
    void localFolder(const QString &rest);
    void commandKeyword(const QString &rest);
    void serviceKeyword(const QString &keyword, const QString &previous);
    QStringList fetchFeed(const QString &address);

    Services m_services;
    KeywordHost &m_host;
    KeywordPanelView &m_panel;
    QString m_keyword;
    bool m_feedMode = false;
};
