#pragma once

// The view commands the keys reach, implemented by the display surface, the annotations and
// the window behaviours themselves.

class ViewCommands {
public:
    virtual ~ViewCommands() = default;
    virtual int mouseMode() const = 0;
    virtual bool handMode() const = 0;
    virtual bool colourLocked() const = 0;
    virtual bool picturePannable() const = 0;
    virtual void fitWindow() = 0;
    virtual void centreWindow() = 0;
    virtual void zoomStep() = 0;
    virtual void togglePictureSize(int view) = 0;
    virtual void stepMouseMode(int mode) = 0;
    virtual void enterPanMode() = 0;
    virtual void nudgeFixedSize(int dw, int dh, int keepWider, int keepTaller) = 0;
    // The pen keys; true for Esc, which ends the program. 'key' may change.
    virtual bool penKey(int &key, bool firstStickerHidden) = 0;
    virtual void toggleColourLock() = 0;
};

// The stickers on the picture: X shows and hides them all, F5 adds one while the first is
// shown, and the pen's F5 leaves the width alone then.
class StickerCommands {
public:
    virtual ~StickerCommands() = default;
    virtual bool firstStickerVisible() const = 0;
    virtual void toggleStickers() = 0;
    virtual void addSticker() = 0;
};

class BehaviourCommands {
public:
    virtual ~BehaviourCommands() = default;
    virtual void toggleTransparency() = 0;
    virtual void toggleOnTop() = 0;
    virtual void toggleHide() = 0;
};
