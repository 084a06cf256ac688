#pragma once
#include <QImage>
#include <QString>

#include <optional>

// What the list sources need from the window that owns the content list. What they show,
// they show through the navigator.
class ListHost {
public:
    virtual ~ListHost() = default;

    // The text with its template variables expanded; nullopt when the expansion failed (the
    // line is then left out).
    virtual std::optional<QString> fillVariables(const QString &text) = 0;

    // The clipboard's text (empty when it holds none).
    virtual QString clipboardText() const = 0;

    // A modal input box on the window; the answer, or nullopt when cancelled.
    virtual std::optional<QString> promptText(const QString &prompt, const QString &title,
                                              const QString &defaultText) = 0;
};

// The strip in which the user names the list to save; the window's save strip answers.
class SaveStripView {
public:
    virtual ~SaveStripView() = default;
    // The window is at least as wide as the strip.
    virtual bool fitsWindow() const = 0;
    // Shows the strip with name in its box, the given part selected, and focuses the box.
    virtual void open(const QString &name, qsizetype selStart, qsizetype selLength) = 0;
    // Resets the box to "." and hides the strip.
    virtual void closeStrip() = 0;
};

// Where a named list is saved; the window's output answers.
class ListSaving {
public:
    virtual ~ListSaving() = default;
    // The name the list was last saved under (empty if never).
    virtual QString lastListName() const = 0;
    virtual void saveList(const QString &name) = 0;
};
