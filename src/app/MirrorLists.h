/*
 * Declares the host that joins one window to its list sources. It owns the sources and keeps a
 * pointer to the save strip, and it answers every ListHost question for them.
 */
#pragma once
#include "content/ListHost.h"
#include "content/ListSources.h"

class MirrorWindow;
class SaveStrip;

// The list sources of one window, and what they ask of it.
class MirrorLists final : public ListHost {
public:
    explicit MirrorLists(MirrorWindow &window);

    ListSources &sources() { return m_sources; }
    SaveStrip &saveStrip() { return *m_strip; }

    void GetPictureURL(const QString &source) override;
    void FitWindow() override;
    bool FillVariables(QString &text) override;
    QString clipboardText() override;
    void showDroppedBitmap(const QImage &bitmap) override;
    void hideDragText() override;
    QString programFolder() const override;
    QString tempPath() const override;
    QString computerName() const override;
    QString TimeStamp() const override;
    QString lastListName() const override;
    bool saveStripFits() const override;
    void showSaveStrip(const QString &name, qsizetype selStart, qsizetype selLength) override;
    void hideSaveStrip() override;
    QString askText(const QString &prompt, const QString &title, const QString &proposed) override;
    void saveListAs(const QString &name) override;

private:
    MirrorWindow &m_window;
    // Declared after m_window because the constructor builds the sources from the window's state,
    // and members are initialised in declaration order.
    ListSources m_sources;
    // Created with the window as its Qt parent, so the window, not this object, deletes it.
    SaveStrip *m_strip;
};
