/*
 * Answers the list sources' questions by passing each one on to the window, its state or its
 * platform services. The constructor builds the sources over the window's content list with this
 * object as their host. It also makes a save strip as a child of the window, and the strip's save
 * callback leads to saveListAs. Only the clipboard text and the text prompt are answered here
 * directly, through Qt.
 */
#include "app/MirrorLists.h"

#include "app/MirrorWindow.h"
#include "sysinfo/SystemInfo.h"
#include "web/VariableHelpers.h"
#include "window/SaveStrip.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>

MirrorLists::MirrorLists(MirrorWindow &window)
    : m_window(window), m_sources(window.state().content, *this), m_strip(new SaveStrip(&window))
{
    // The callback captures this. The strip is parented to the window, not to this object, so it
    // must not fire after this object is gone.
    m_strip->save = [this](const QString &name) { saveListAs(name); };
}

void MirrorLists::GetPictureURL(const QString &source)
{
    m_window.GetPictureURL(source);
}

void MirrorLists::FitWindow()
{
    m_window.FitWindow();
}

bool MirrorLists::FillVariables(QString &text)
{
    // The window gives back an expanded copy. Here that copy is turned into an in-place change:
    // when the window returns nothing, text is left as it was and false is returned.
    const std::optional<QString> expanded = m_window.FillVariables(text);
    if (!expanded)
        return false;
    text = *expanded;
    return true;
}

QString MirrorLists::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void MirrorLists::showDroppedBitmap(const QImage &bitmap)
{
    // A new QImage built from the bitmap is handed over, so the window gets its own value rather
    // than the caller's reference.
    m_window.setPicture(QImage(bitmap));
}

void MirrorLists::hideDragText()
{
    m_window.hideDragText();
}

QString MirrorLists::programFolder() const
{
    return m_window.services().program.folder();
}

QString MirrorLists::tempPath() const
{
    return m_window.services().system.GetWindowsTempPath();
}

QString MirrorLists::computerName() const
{
    return m_window.services().system.MyComputerName();
}

QString MirrorLists::TimeStamp() const
{
    return ::TimeStamp(m_window.services().clock);
}

QString MirrorLists::lastListName() const
{
    return m_window.state().lastListName;
}

bool MirrorLists::saveStripFits() const
{
    // The strip fits when the window is at least as wide as it. For example, a 400 px window with
    // a 420 px strip gives false.
    return m_window.width() >= m_strip->width();
}

void MirrorLists::showSaveStrip(const QString &name, qsizetype selStart, qsizetype selLength)
{
    m_strip->open(name, selStart, selLength);
}

void MirrorLists::hideSaveStrip()
{
    m_strip->closeStrip();
}

QString MirrorLists::askText(const QString &prompt, const QString &title, const QString &proposed)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(&m_window, title, prompt, QLineEdit::Normal, proposed, &ok);
    // A cancelled dialog gives an empty string, just as an empty answer does, so callers cannot
    // tell the two apart.
    return ok ? answer : QString();
}

void MirrorLists::saveListAs(const QString &)
{
    // Placeholder: writing the saved list comes with saving and printing.
}
