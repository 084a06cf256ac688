#include "content/Navigator.h"

#include "base/FileHelpers.h"
#include "base/Numbers.h"
#include "platform/ProcessLauncher.h"

#include <QFile>

void Navigator::showCurrent()
{
    m_host.loadPicture(m_list.current().source);
    m_host.fitWindow();
    if (!m_trigger.isEmpty())
        runTrigger();
}

bool Navigator::slide(SlideTransition::Direction direction)
{
    if (!m_transition)
        return false;
    m_transition->slide(direction);
    return true;
}

void Navigator::showPrevious()
{
    if (m_slideHorizontal && slide(SlideTransition::FromLeft))
        return;
    if (m_slideVertical && slide(SlideTransition::FromAbove))
        return;
    if (--m_list.m_current < 0) {
        m_list.m_current = 0;
        return;
    }
    showCurrent();
}

void Navigator::showNext()
{
    if (m_slideHorizontal && slide(SlideTransition::FromRight))
        return;
    if (m_slideVertical && slide(SlideTransition::FromBelow))
        return;
    if (++m_list.m_current > m_list.lastIndex) {
        m_list.m_current = m_list.lastIndex;
        return;
    }
    showCurrent();
}

// A running transition ignores the next step; Home and End must then leave the index alone
// too, or the transition would end on an entry other than the one it brought in.
bool Navigator::transitionBusy() const
{
    return m_transition && m_transition->running() && (m_slideHorizontal || m_slideVertical);
}

// First and last step from the neighbour, so a one-entry list reloads its picture and a
// transition slides in from the right side.
void Navigator::showFirst()
{
    if (transitionBusy())
        return;
    m_list.m_current = 1;
    showPrevious();
}

void Navigator::showLast()
{
    if (transitionBusy())
        return;
    m_list.m_current = qint16(m_list.lastIndex - 1);
    showNext();
}

int Navigator::parkForSlide(bool forward)
{
    if (forward) {
        if (m_list.m_current >= m_list.lastIndex)
            m_list.m_current = -1;
        return m_list.m_current + 1;
    }
    if (m_list.m_current <= 0)
        m_list.m_current = qint16(m_list.lastIndex + 1);
    return m_list.m_current - 1;
}

void Navigator::finishSlide(bool forward)
{
    if (forward) {
        m_list.m_current = qint16(m_list.m_current + 1);
        if (m_list.m_current > m_list.lastIndex)
            m_list.m_current = 0;
    } else {
        m_list.m_current = qint16(m_list.m_current - 1);
        if (m_list.m_current < 0)
            m_list.m_current = m_list.lastIndex;
    }
}

void Navigator::reloadCurrent()
{
    m_host.loadPicture(m_list.current().source);
}

void Navigator::showNextWrapping()
{
    m_list.m_current = qint16(m_list.m_current + 1);
    if (m_list.m_current > m_list.lastIndex)
        m_list.m_current = 0;
    m_host.loadPicture(m_list.current().source);
    m_host.fitWindow();
}

void Navigator::slideOrShowNext()
{
    if (m_slideVertical && slide(SlideTransition::FromBelow))
        return;
    showNext();
}

void Navigator::slideOrShowPrevious()
{
    if (m_slideVertical && slide(SlideTransition::FromAbove))
        return;
    showPrevious();
}

void Navigator::toggleBothSlides()
{
    m_bothSlides = !m_bothSlides;
    if (m_bothSlides)
        m_slideHorizontal = m_slideVertical = true;
}

void Navigator::goToNumber(QString &typed)
{
    double number = Numbers::leadingNumber(typed.mid(1));
    if (number > m_list.lastIndex + 1)
        number = m_list.lastIndex + 1;
    m_list.m_current = qMax<qint16>(0, Numbers::roundToInt16(number - 1));
    m_host.loadPicture(m_list.current().source);
    typed.clear();
}

void Navigator::deleteCurrent(bool deleteFile)
{
    const QString source = m_list.current().source;
    // Into the desktop's trash where there is one, so a slip of the key can be undone.
    if (deleteFile && FileHelpers::fileFound(source) && !QFile::moveToTrash(source))
        QFile::remove(source);

    m_list.closeGapAt(m_list.m_current);
    m_list.lastIndex = qint16(m_list.lastIndex - 1);
    m_list.m_current = qMax<qint16>(m_list.m_current, 0);
    m_list.lastIndex = qMax<qint16>(m_list.lastIndex, 0);
    m_list.m_current = qMin(m_list.m_current, m_list.lastIndex);

    const QString next = m_list.current().source;
    m_host.loadPicture(next.isEmpty() ? m_host.splashAddress() : next);
    m_host.fitWindow();
    // Shown at index 0 of a list of one, the picture would keep the deleted one's caption.
    m_host.refreshCaption();
}

void Navigator::setCurrentIndex(int index)
{
    m_list.m_current = qint16(qBound(0, index, int(qMax<qint16>(m_list.lastIndex, 0))));
}

void Navigator::resetList(const QString &source)
{
    m_list.reset(source);
}

void Navigator::runTrigger()
{
    ArgumentValues fill;
    if (m_trigger.contains(QLatin1String("%1")))
        fill = {{QStringLiteral("%1"), QString::number(m_list.m_current)}};
    else if (m_trigger.contains(QLatin1String("%url")))
        fill = {{QStringLiteral("%url"), m_list.current().source}};
    m_launcher.startCommandLine(m_trigger, WindowStyle::MinimizedFocus, fill);
}
