#pragma once
#include "content/ContentCommands.h"
#include "snapshot/SnapshotCommands.h"
#include "window/ViewCommands.h"

#include <QSize>
#include <functional>
#include <QString>

#include <optional>

class DesktopPrograms;

// The commands of the window itself, carried out by its controller. Each keeps its own
// error handling and never throws, so one failing command leaves the others of the same
// key to run.
class WindowCommands {
public:
    virtual ~WindowCommands() = default;
    // The program was told to end during this key.
    virtual bool programEnding() const = 0;
    // At once: no unload, no exit animation.
    virtual void endProgram() = 0;
    // Unloads the window, without the exit animation.
    virtual void closeWindow() = 0;
    virtual void cloneWindow() = 0;
    virtual void about() = 0;
    virtual int monitorCount() const = 0;
    virtual void moveToMonitor(int index) = 0; // 0-based
    virtual void moveWindowBy(int dx, int dy) = 0;
    virtual int pictureTop() const = 0;
    virtual QString clipboardText() const = 0;
    // The share's trigger command for the keyword ("" for the default one).
    virtual QString shareTriggerCommand(const QString &keyword) const = 0;
    // Alt+O: web pictures are filed for offline use, or no longer; answers the new state.
    virtual bool toggleOfflineMode() = 0;
    // Ctrl+W: the window listens for command files, or stops.
    virtual void toggleListening() = 0;
    // An empty title: the window's own caption.
    virtual void showMessage(const QString &text, const QString &title) = 0;
    // The answer as typed; nullopt when the user cancelled.
    virtual std::optional<QString> promptText(const QString &prompt, const QString &title,
                                           const QString &defaultText) = 0;
};

// Subsystems still to come. Their keys do nothing while the window has none.

// The search panel; while it is open the keys type into it.
class PanelCommands {
public:
    virtual ~PanelCommands() = default;
    virtual bool searchPanelVisible() const = 0;
    virtual void openSearchPanel() = 0;
    virtual void runSearch() = 0;
    virtual void closeSearchPanel() = 0;
};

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
};

// Passing pictures to other windows and programs through the share.
class SharingCommands {
public:
    virtual ~SharingCommands() = default;
    // An empty file: the current entry.
    virtual void reflectImage(const QString &file, bool timeStamp) = 0;
    virtual void carbonCopy(const QString &file) = 0;
    virtual void lookAtThis(const QString &file, const QString &unique) = 0;
    virtual void takeALook(const QString &file, const QString &unique) = 0;
    virtual void sendToApp(const QString &fileOrList) = 0;
    virtual QString outputImages() = 0;
    virtual void setNetworkShare() = 0;
};

// Printing and mail.
class OutputCommands {
public:
    virtual ~OutputCommands() = default;
    virtual void printImage(double x, double y, double scale) = 0;
    virtual void mailPicture() = 0;
    virtual void mailImages(bool all) = 0;
};

// The online update.
class UpdateCommands {
public:
    virtual ~UpdateCommands() = default;
    virtual void checkForUpdate() = 0;
};

// The flag window beside the picture.
class FlagWindowCommands {
public:
    virtual ~FlagWindowCommands() = default;
    virtual void showFlagWindow() = 0;
};

// Everything a key can reach: each command group is implemented by the subsystem that owns
// the work. The groups still to come are null until their subsystems exist.
struct KeyTargets {
    NavigationCommands &navigation;
    SlideshowCommands &slideshow;
    ListCommands &lists;
    ViewCommands &view;
    BehaviourCommands &behaviours;
    StickerCommands &stickers;
    WindowCommands &window;
    DesktopPrograms &programs;
    // The save strip takes typed keys while it is open.
    std::function<bool()> saveStripOpen;
    std::function<void()> closeSaveStrip;
    PanelCommands *panels = nullptr;
    ChannelCommands *channels = nullptr;
    SharingCommands *sharing = nullptr;
    OutputCommands *output = nullptr;
    FlagWindowCommands *flagWindow = nullptr;
    SnapshotCommands *snapshots = nullptr;
    UpdateCommands *update = nullptr;
};
