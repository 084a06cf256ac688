// Opening the save strip for the list.
#include "content/ListSources.h"

void ListSources::openSaveStrip()
{
    if (m_list.lastIndex <= 0)
        return;
    const QString computer = m_host.computerName();
    const QString fresh = computer + u'_' + m_host.timeStamp();
    const QString last = m_host.lastListName();
    if (!m_host.saveStripFits()) {
        const QString answer = m_host.askText(
            QStringLiteral("Enter filename to save current content list"),
            QStringLiteral("KORVA Dovodi - Save Content List"), last.isEmpty() ? fresh : last);
        if (answer.trimmed().isEmpty()) {
            m_host.hideSaveStrip();
            return;
        }
        m_host.showSaveStrip(answer, 0, 0);
        m_host.saveListAs(answer);
        return;
    }
    if (!last.isEmpty()) {
        m_host.showSaveStrip(last, 0, 0);
        return;
    }
    const qsizetype at = computer.isEmpty() ? -1 : fresh.indexOf(computer);
    if (at < 0)
        m_host.showSaveStrip(fresh, 0, fresh.size());
    else
        m_host.showSaveStrip(fresh, at, computer.size());
}
