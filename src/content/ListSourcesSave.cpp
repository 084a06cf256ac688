// Opening the save strip for the list.
#include "content/ListSources.h"
#include "sysinfo/SystemInfo.h"
#include "web/VariableHelpers.h"

// A list whose last index is 0 or less holds at most one entry, so the strip is not opened for it.
void ListSources::openSaveStrip()
{
    if (m_list.lastIndex <= 0)
        return;
    const QString computer = m_services.system.computerName();
    const QString fresh = computer + u'_' + timeStamp(m_services.clock);
    const QString last = m_saving.lastListName();
    // When the strip does not fit the window, the name comes from a prompt and the list is saved
    // at once; a cancelled prompt or a blank answer closes the strip instead.
    if (!m_saveStrip.fitsWindow()) {
        const QString answer = m_host.promptText(QStringLiteral("Enter filename to save current content list"),
                                                 QStringLiteral("KORVA Dovodi - Save Content List"),
                                                 last.isEmpty() ? fresh : last)
                                   .value_or(QString());
        if (answer.trimmed().isEmpty()) {
            m_saveStrip.closeStrip();
            return;
        }
        m_saveStrip.open(answer, 0, 0);
        m_saving.saveList(answer);
        return;
    }
    if (!last.isEmpty()) {
        m_saveStrip.open(last, 0, 0);
        return;
    }
    // The last two arguments mark the computer name's span within the fresh name, for example 0
    // and 4 for "host_…", or the whole name when there is no computer name.
    const qsizetype at = computer.isEmpty() ? -1 : fresh.indexOf(computer);
    if (at < 0)
        m_saveStrip.open(fresh, 0, fresh.size());
    else
        m_saveStrip.open(fresh, at, computer.size());
}
