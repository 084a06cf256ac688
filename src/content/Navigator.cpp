#include "content/Navigator.h"

#include "app/MirrorState.h"
#include "base/FileHelpers.h"
#include "base/Numbers.h"
#include "platform/ProcessLauncher.h"

#include <QFile>

void Navigator::showCurrent()
{
    m_host.GetPictureURL(m_state.content.current().source);
    m_host.FitWindow();
    if (!m_state.triggerCommand.isEmpty())
        RunTrigger();
}

void Navigator::Back_Click()
{
    if (m_state.slideHorizontal)
        return m_host.SlideContent(1);
    if (m_state.slideVertical)
        return m_host.SlideContent(3);
    ContentList &list = m_state.content;
    if (--list.currentIndex < 0) {
        list.currentIndex = 0;
        return;
    }
    showCurrent();
}

void Navigator::Forward_Click()
{
    if (m_state.slideHorizontal)
        return m_host.SlideContent(0);
    if (m_state.slideVertical)
        return m_host.SlideContent(2);
    ContentList &list = m_state.content;
    if (++list.currentIndex > list.lastIndex) {
        list.currentIndex = list.lastIndex;
        return;
    }
    showCurrent();
}

void Navigator::First()
{
    m_state.content.currentIndex = 1;
    Back_Click();
}

void Navigator::Last()
{
    m_state.content.currentIndex = qint16(m_state.content.lastIndex - 1);
    Forward_Click();
}

void Navigator::AdvanceSlide(QString &ChannelNo)
{
    ContentList &list = m_state.content;
    double number = Numbers::leadingNumber(ChannelNo.mid(1));
    if (number > list.lastIndex + 1)
        number = list.lastIndex + 1;
    list.currentIndex = qMax<qint16>(0, Numbers::roundToInt16(number - 1));
    m_host.GetPictureURL(list.current().source);
    ChannelNo.clear();
}

void Navigator::DeleteCurrentEntry(bool bDeleteFile)
{
    ContentList &list = m_state.content;
    const QString source = list.current().source;
    // Into the desktop's trash where there is one, so a slip of the key can be undone.
    if (bDeleteFile && FileHelpers::FileFound(source) && !QFile::moveToTrash(source))
        QFile::remove(source);

    list.ShiftDownScreens(list.currentIndex + 1);
    list.lastIndex = qint16(list.lastIndex - 1);
    list.currentIndex = qMax<qint16>(list.currentIndex, 0);
    list.lastIndex = qMax<qint16>(list.lastIndex, 0);
    list.currentIndex = qMin(list.currentIndex, list.lastIndex);

    const QString next = list.current().source;
    m_host.GetPictureURL(next.isEmpty() ? m_host.splashAddress() : next);
    m_host.FitWindow();
}

void Navigator::RunTrigger()
{
    const QString &command = m_state.triggerCommand;
    const ContentList &list = m_state.content;
    Placeholders fill;
    if (command.contains(QLatin1String("%1")))
        fill = {{QStringLiteral("%1"), QString::number(list.currentIndex)}};
    else if (command.contains(QLatin1String("%url")))
        fill = {{QStringLiteral("%url"), list.current().source}};
    m_launcher.startCommandLine(command, WindowStyle::MinimizedFocus, fill);
}
