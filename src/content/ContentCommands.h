#pragma once
#include <QString>

// The content commands the keys reach, each implemented by the subsystem that owns the work
// (the navigator, the slideshow, the list sources), so a key's row leads straight to it.

class NavigationCommands {
public:
    virtual ~NavigationCommands() = default;
    virtual QString currentSource() const = 0;
    virtual void showPrevious() = 0;
    virtual void showNext() = 0;
    virtual void showFirst() = 0;
    virtual void showLast() = 0;
    virtual void reloadCurrent() = 0;
    virtual void goToNumber(QString &typed) = 0;
    virtual void deleteCurrent(bool deleteFile) = 0;
    virtual void slideOrShowNext() = 0;
    virtual void slideOrShowPrevious() = 0;
    virtual bool slideVertical() const = 0;
    virtual void toggleSlideHorizontal() = 0;
    virtual void toggleSlideVertical() = 0;
    virtual void toggleBothSlides() = 0;
    virtual const QString &triggerCommand() const = 0;
    virtual void setTriggerCommand(const QString &command) = 0;
};

class SlideshowCommands {
public:
    virtual ~SlideshowCommands() = default;
    virtual void toggle() = 0;
    virtual void toggleAutoScroll() = 0;
    virtual int refreshMinutes() const = 0;
    virtual void setRefreshMinutes(int minutes) = 0;
};

class ListCommands {
public:
    virtual ~ListCommands() = default;
    // "." pastes the copy file shared by windows; an empty text pastes the clipboard.
    virtual void paste(QString &text) = 0;
    virtual void openSaveStrip() = 0;
    virtual void copyCurrentToShare() = 0;
};
