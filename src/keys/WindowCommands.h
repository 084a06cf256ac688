#pragma once
#include <QString>

#include <optional>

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
    // U: the updater starts, and the program ends, only when the downloads check out.
    virtual void checkForUpdate() = 0;
    virtual QString clipboardText() const = 0;
    // An empty title: the window's own caption.
    virtual void showMessage(const QString &text, const QString &title) = 0;
    // The answer as typed; nullopt when the user cancelled.
    virtual std::optional<QString> promptText(const QString &prompt, const QString &title,
                                           const QString &defaultText) = 0;
};
