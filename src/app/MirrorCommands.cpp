#include "app/MirrorCommands.h"

#include "app/MirrorWindow.h"
#include "config/ShareIni.h"
#include "sysinfo/SystemInfo.h"
#include "window/Pens.h"
#include "window/PictureView.h"
#include "window/SaveStrip.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>

// ---- What the keys need to know

bool MirrorCommands::SearchPanelVisible() const
{
    return false; // Placeholder: the search panel is not built yet.
}

bool MirrorCommands::KeywordPanelVisible() const
{
    return false; // Placeholder: the keyword panel is not built yet.
}

bool MirrorCommands::SaveBarVisible() const
{
    return !m_window.lists().saveStrip().isHidden();
}

int MirrorCommands::GetMonitorCount() const
{
    return m_window.services().system.GetMonitorCount();
}

bool MirrorCommands::PicPanable() const
{
    return m_window.surface().PicPanable();
}

bool MirrorCommands::FirstStickerVisible() const
{
    return false; // Placeholder: stickers are not built yet.
}

int MirrorCommands::PictureTop() const
{
    return m_window.picture1().y();
}

QSize MirrorCommands::WindowSizePx() const
{
    return m_window.size();
}

QString MirrorCommands::ClipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

// ---- Ending

void MirrorCommands::EndProgram()
{
    m_ending = true;
    m_window.endProgram();
}

void MirrorCommands::CloseWindow()
{
    m_window.close();
}

// ---- Content list

void MirrorCommands::Back_Click()
{
    m_window.Back_Click();
}

void MirrorCommands::Forward_Click()
{
    m_window.Forward_Click();
}

void MirrorCommands::AdvanceSlide(QString &ChannelNo)
{
    m_window.navigator().AdvanceSlide(ChannelNo);
}

void MirrorCommands::DeleteCurrentEntry(bool bDeleteFile)
{
    m_window.navigator().DeleteCurrentEntry(bDeleteFile);
}

void MirrorCommands::GetPictureURL(const QString &source)
{
    m_window.GetPictureURL(source);
}

void MirrorCommands::PasteURL(QString &text)
{
    m_window.PasteURL(text);
}

void MirrorCommands::SaveContentList()
{
    m_window.SaveContentList();
}

void MirrorCommands::ContentCopy()
{
    m_window.ContentCopy();
}

QString MirrorCommands::GetTriggerCommand(const QString &keyword)
{
    return ShareIni(m_window.services().settings).GetTriggerCommand(keyword);
}

// ---- Slideshow and timers

void MirrorCommands::StartSlideShow()
{
    m_window.StartSlideShow();
}

void MirrorCommands::SlideContent(qint16 iSlideDirection)
{
    m_window.SlideContent(iSlideDirection);
}

void MirrorCommands::SetTimer1(int intervalMs, bool enabled)
{
    QTimer &timer = m_window.slideshow().timer1();
    timer.setInterval(intervalMs);
    if (enabled)
        timer.start();
    else
        timer.stop();
}

void MirrorCommands::SetListenTimer(bool)
{
    // Placeholder: the command-folder listener is not built yet.
}

// ---- Display and window behaviours

void MirrorCommands::FitWindow()
{
    m_window.FitWindow();
}

void MirrorCommands::RelativeResize()
{
    m_window.surface().RelativeResize();
}

void MirrorCommands::TogglePicSize(qint16 iMode)
{
    m_window.surface().TogglePicSize(iMode);
}

void MirrorCommands::ToggleMode(qint16 iMode)
{
    m_window.surface().ToggleMode(iMode);
}

void MirrorCommands::ToggleTransparency()
{
    m_window.behaviours().ToggleTransparency();
}

void MirrorCommands::ToggleOnTop()
{
    m_window.behaviours().ToggleOnTop();
}

void MirrorCommands::ToggleHide()
{
    m_window.behaviours().ToggleHide();
}

void MirrorCommands::CenterForm()
{
    m_window.CenterForm();
}

void MirrorCommands::MoveToMonitor(int index)
{
    WindowBehaviours::MoveToMonitor(index, m_window);
}

void MirrorCommands::ResizeWindowByPx(int dw, int dh)
{
    // The resize runs the fit, which holds a fixed size in force.
    m_window.resize(qMax(1, m_window.width() + dw), qMax(1, m_window.height() + dh));
    m_window.FitWindow();
}

void MirrorCommands::MoveWindowByPx(int dx, int dy)
{
    m_window.move(m_window.pos() + QPoint(dx, dy));
}

void MirrorCommands::SetPictureTop(int top)
{
    m_window.picture1().move(m_window.picture1().x(), top);
}

void MirrorCommands::ShowSizeAllPointer()
{
    m_window.setCursor(Qt::SizeAllCursor);
}

// ---- Pens and stickers

void MirrorCommands::KBPenShortcuts(qint16 &key, qint16 shift)
{
    int code = key;
    if (Pens::KBPenShortcuts(m_window.state(), code, shift, !FirstStickerVisible())) {
        EndProgram();
        return;
    }
    key = qint16(code);
    m_window.surface().showPen();
}

void MirrorCommands::ToggleColorLock()
{
    MirrorState &s = m_window.state();
    if (s.mouseMode == 1 && !s.handMode)
        s.colourLock = !s.colourLock;
}

void MirrorCommands::ToggleStickers()
{
    // Placeholder: stickers are not built yet.
}

void MirrorCommands::AddSticker()
{
    // Placeholder: stickers are not built yet.
}

// ---- Panels

void MirrorCommands::OpenSearchPanel()
{
    // Placeholder: the search panel is not built yet.
}

void MirrorCommands::OpenKeywordPanel()
{
    // Placeholder: the keyword panel is not built yet.
}

void MirrorCommands::RunSearch()
{
    // Placeholder: the search panel is not built yet.
}

void MirrorCommands::KeywordPanelOK()
{
    // Placeholder: the keyword panel is not built yet.
}

void MirrorCommands::CloseSearchPanel()
{
    // Placeholder: the search panel is not built yet.
}

void MirrorCommands::CloseKeywordPanel()
{
    // Placeholder: the keyword panel is not built yet.
}

void MirrorCommands::CloseSaveBar()
{
    m_window.lists().saveStrip().closeStrip();
}

void MirrorCommands::TogglePrivateKeyword()
{
    // Placeholder: the keyword panel is not built yet.
}

// ---- Keyword service and offline store

void MirrorCommands::GetWebContent(const QString &keyword)
{
    m_window.GetWebContent(keyword);
}

void MirrorCommands::FileLocalContent(const QString &, QString &)
{
    // Placeholder: the offline content store is not built yet.
}

// ---- Other windows

void MirrorCommands::ShowTouchDial()
{
    // Placeholder: the touch dial is not built yet.
}

void MirrorCommands::SetChannelDial(qint32)
{
    // Placeholder: the touch dial is not built yet.
}

void MirrorCommands::ShowFlagWindow()
{
    // Placeholder: the flag window is not built yet.
}

void MirrorCommands::About()
{
    m_window.About();
}

// ---- Reflection, output and listener

void MirrorCommands::ProcessMirrorCommand(const QString &verb)
{
    m_window.ProcessMirrorCommand(verb);
}

void MirrorCommands::ReflectURL(const QString &, bool, const QString &, int, int, bool)
{
    // Placeholder: web page snapshots are not built yet.
}

void MirrorCommands::ReflectImage(QString &, bool)
{
    // Placeholder: reflecting into the share is not built yet.
}

void MirrorCommands::CarbonCopy(QString &)
{
    // Placeholder: carbon copies are not built yet.
}

void MirrorCommands::CloneMirror()
{
    m_window.CloneMirror();
}

void MirrorCommands::LookAtThis(QString &, QString &)
{
    // Placeholder: look commands are not built yet.
}

void MirrorCommands::TakeALook(const QString &, QString &)
{
    // Placeholder: look commands are not built yet.
}

void MirrorCommands::SendToApp(const QString &)
{
    // Placeholder: sending to another application is not built yet.
}

QString MirrorCommands::OutputImages()
{
    return {}; // Placeholder: picture lists are not built yet.
}

void MirrorCommands::SetNetworkShare()
{
    // Placeholder: the share prompt is not built yet.
}

void MirrorCommands::PrintImage(double, double, double)
{
    // Placeholder: printing is not built yet.
}

void MirrorCommands::MailWithMapi()
{
    // Placeholder: mail is not built yet.
}

void MirrorCommands::MailImages(bool)
{
    // Placeholder: mail is not built yet.
}

void MirrorCommands::CheckForUpdate()
{
    // Placeholder: the online update is not built yet.
}

// ---- Messages and prompts

void MirrorCommands::ShowMessage(const QString &text, const QString &title)
{
    QMessageBox::information(&m_window, title.isEmpty() ? m_window.windowTitle() : title, text);
}

std::optional<QString> MirrorCommands::AskText(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(&m_window, title.isEmpty() ? m_window.windowTitle() : title, prompt,
                                                 QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}
