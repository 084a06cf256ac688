/*
 * Moves the current index of the content list and announces each show through currentShown. Steps
 * go back or forward without wrapping and run the trigger command afterwards, while auto-scroll's
 * step and the end of a slide wrap. With a slide flag on and a transition installed, a step is
 * handed to the transition, which calls parkForSlide when it starts and finishSlide when it ends.
 * Jumping by number and deletion clamp the index into 0..lastIndex; list sources change the list,
 * set the index, then call showCurrent.
 */
#include "content/Navigator.h"

#include "base/FileHelpers.h"
#include "base/Numbers.h"
#include "config/ShareIni.h"
#include "platform/ProcessLauncher.h"

#include <QFile>

void Navigator::showCurrent(ShowFit fit)
{
    emit currentShown(m_list.current().source, fit);
}

void Navigator::showStep()
{
    showCurrent(ShowFit::Fit);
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
    // A slide that takes the step leaves the index to the transition; with no transition
    // installed, slide returns false and the step falls through to a plain one.
    if (m_slideHorizontal && slide(SlideTransition::FromLeft))
        return;
    if (m_slideVertical && slide(SlideTransition::FromAbove))
        return;
    // At the first entry the move is undone and nothing is shown, so no trigger runs either.
    if (--m_list.m_current < 0) {
        m_list.m_current = 0;
        return;
    }
    showStep();
}

void Navigator::showNext()
{
    if (m_slideHorizontal && slide(SlideTransition::FromRight))
        return;
    if (m_slideVertical && slide(SlideTransition::FromBelow))
        return;
    // At the last entry the move is undone and nothing is shown, so no trigger runs either.
    if (++m_list.m_current > m_list.lastIndex) {
        m_list.m_current = m_list.lastIndex;
        return;
    }
    showStep();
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
    // From 1 the step lands on 0 and shows it, even in a one-entry list; a slide started here
    // brings in entry 0 from the left.
    m_list.m_current = 1;
    showPrevious();
}

void Navigator::showLast()
{
    if (transitionBusy())
        return;
    // For lastIndex 5 this is 4 and the step lands on 5; for a one-entry list it is −1 and the
    // step lands on 0.
    m_list.m_current = qint16(m_list.lastIndex - 1);
    showNext();
}

int Navigator::parkForSlide(bool forward)
{
    if (forward) {
        // At the last entry the index is parked at −1 so the incoming entry is 0 and finishSlide's
        // +1 ends there; e.g. lastIndex 5, current 5 gives park −1 and incoming 0.
        if (m_list.m_current >= m_list.lastIndex)
            m_list.m_current = -1;
        return m_list.m_current + 1;
    }
    // At 0 the index is parked at lastIndex + 1, so both the incoming entry and the one
    // finishSlide ends on are lastIndex.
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
    showCurrent(ShowFit::NoFit);
}

void Navigator::showNextWrapping()
{
    m_list.m_current = qint16(m_list.m_current + 1);
    if (m_list.m_current > m_list.lastIndex)
        m_list.m_current = 0;
    showCurrent(ShowFit::Fit);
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

void Navigator::goToNumber(const QString &typed)
{
    // The first character, the typed ".", is skipped; ".7" with lastIndex 4 is capped to 5 and
    // makes index 4, and ".0" rounds to −1 and is raised to 0.
    double number = Numbers::leadingNumber(typed.mid(1));
    if (number > m_list.lastIndex + 1)
        number = m_list.lastIndex + 1;
    m_list.m_current = qMax<qint16>(0, Numbers::roundToInt16(number - 1));
    showCurrent(ShowFit::NoFit);
}

void Navigator::deleteCurrent(bool deleteFile)
{
    const QString source = m_list.current().source;
    // Into the desktop's trash where there is one, so a slip of the key can be undone.
    if (deleteFile && FileHelpers::fileFound(source) && !QFile::moveToTrash(source))
        QFile::remove(source);

    // After the gap closes, the last index drops by one and both are clamped: deleting index 4 of
    // five makes 3 current, and deleting the only entry leaves lastIndex and current at 0.
    m_list.closeGapAt(m_list.m_current);
    m_list.lastIndex = qint16(m_list.lastIndex - 1);
    m_list.m_current = qMax<qint16>(m_list.m_current, 0);
    m_list.lastIndex = qMax<qint16>(m_list.lastIndex, 0);
    m_list.m_current = qMin(m_list.m_current, m_list.lastIndex);

    const QString next = m_list.current().source;
    // An empty source falls back to the splash address.
    emit currentShown(next.isEmpty() ? m_splashAddress : next, ShowFit::Fit);
    // Shown at index 0 of a list of one, the picture would keep the deleted one's caption.
    emit entryRemoved();
}

void Navigator::setCurrentIndex(int index)
{
    // A list left at lastIndex −1 by startAppends still clamps the index to 0.
    m_list.m_current = qint16(qBound(0, index, int(qMax<qint16>(m_list.lastIndex, 0))));
}

void Navigator::resetList(const QString &source)
{
    m_list.reset(source);
}

void Navigator::replaceList(const QStringList &sources)
{
    // At most MaxLastIndex + 1 sources are taken; the rest are dropped.
    const int n = int(qMin<qsizetype>(sources.size(), ContentList::MaxLastIndex + 1));
    if (n == 0)
        return;
    // Slot 0 keeps its other fields, as when the list is cut to one slot and grown again;
    // every later slot starts fresh.
    m_list.resizeKeep(0);
    m_list.resizeKeep(n - 1);
    for (int i = 0; i < n; ++i)
        m_list.at(i).source = sources[i];
    m_list.lastIndex = qint16(n - 1);
}

void Navigator::loadLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    m_list.loadLines(lines, 0);
    // The last index comes from the list's own bound after loading, not from the number of lines.
    m_list.lastIndex = qint16(m_list.upperBound());
}

bool Navigator::append(const QString &source)
{
    return m_list.append(source);
}

void Navigator::setSourceAt(int index, const QString &source)
{
    if (m_list.valid(index))
        m_list.at(index).source = source;
}

void Navigator::recordShownSize(QSize twips)
{
    if (!m_list.valid(m_list.currentIndex()))
        return;
    m_list.current().widthTwips = twips.width();
    m_list.current().heightTwips = twips.height();
}

void Navigator::recordZoom(int step, bool zoomed)
{
    if (!m_list.valid(m_list.currentIndex()))
        return;
    m_list.current().zoomStep = step;
    m_list.current().zoomed = zoomed;
}

QString Navigator::shareTriggerCommand(const QString &keyword) const
{
    return ShareIni(m_settings).triggerCommand(keyword);
}

void Navigator::runTrigger()
{
    ArgumentValues fill;
    // Only one placeholder is filled: "%1" wins when both appear, and it gets the 0-based index.
    if (m_trigger.contains(QLatin1String("%1")))
        fill = {{QStringLiteral("%1"), QString::number(m_list.m_current)}};
    else if (m_trigger.contains(QLatin1String("%url")))
        fill = {{QStringLiteral("%url"), m_list.current().source}};
    m_launcher.startCommandLine(m_trigger, WindowStyle::MinimizedFocus, fill);
}
