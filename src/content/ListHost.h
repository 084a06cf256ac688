#pragma once
#include <QImage>
#include <QString>

// What the list sources need from the window that owns the content list. What they show,
// they show through the navigator.
class ListHost {
public:
    virtual ~ListHost() = default;

    // Expand the template variables of text in place. False when the expansion failed; the
    // line is then left out.
    virtual bool expandVariables(QString &text) = 0;

    // The clipboard's text (empty when it holds none).
    virtual QString clipboardText() const = 0;
    // A bitmap dropped on the window becomes the picture on show.
    virtual void showDroppedBitmap(const QImage &bitmap) = 0;
    // Hide the annotation text label.
    virtual void hideDragText() = 0;

    // The program's own folder, searched by a bare pattern.
    virtual QString programFolder() const = 0;
    // The user's temporary folder, which holds the copy file.
    virtual QString tempPath() const = 0;
    virtual QString computerName() const = 0;
    // The present time as "YYYYMMDD-hhmmss".
    virtual QString timeStamp() const = 0;

    // The save strip: the name the list was last saved under (empty if never).
    virtual QString lastListName() const = 0;
    // The window is at least as wide as the save strip.
    virtual bool saveStripFits() const = 0;
    // Show the strip with name in its box, the given part selected, and focus the box.
    virtual void showSaveStrip(const QString &name, qsizetype selStart, qsizetype selLength) = 0;
    // Reset the box to "." and hide the strip.
    virtual void hideSaveStrip() = 0;
    // A modal input box; the answer, or an empty text when cancelled.
    virtual QString askText(const QString &prompt, const QString &title, const QString &proposed) = 0;
    // The strip's save action for the name in its box.
    virtual void saveListAs(const QString &name) = 0;
};
