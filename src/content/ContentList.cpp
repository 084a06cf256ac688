#include "content/ContentList.h"

ContentEntry &ContentList::at(int i)
{
    if (!valid(i)) {
        m_outside = ContentEntry();
        return m_outside;
    }
    return m_slots[i];
}

const ContentEntry &ContentList::at(int i) const
{
    static const ContentEntry empty;
    return valid(i) ? m_slots[i] : empty;
}

void ContentList::reset(const QString &source)
{
    m_slots = {ContentEntry{source}};
    lastIndex = 0;
    m_current = 0;
}

void ContentList::resizeKeep(int upper)
{
    m_slots.resize(qBound(0, upper, int(MaxLastIndex)) + 1);
}

bool ContentList::AppendEntry(const QString &source)
{
    if (lastIndex >= MaxLastIndex)
        return false;
    ++lastIndex;
    resizeKeep(lastIndex);
    m_slots[lastIndex].source = source;
    return true;
}

void ContentList::LoadArrayURL(const QStringList &URLArray, int PicStart)
{
    const int upper = qMin(int(URLArray.size()) - 1, int(MaxLastIndex) - PicStart);
    if (upper < 0)
        return;
    resizeKeep(upper + PicStart);
    for (int i = 0; i <= upper; ++i)
        m_slots[i + PicStart].source = URLArray[i];
}

void ContentList::ShiftDownScreens(int Pivot)
{
    const int upper = upperBound();
    for (int i = qMax(Pivot, 1); i <= upper; ++i)
        m_slots[i - 1] = m_slots[i];
    if (upper <= 0)
        m_slots = {ContentEntry()};
    else
        m_slots.resize(upper);
}

QStringList ContentList::sources() const
{
    QStringList out;
    for (const ContentEntry &e : m_slots)
        out << e.source;
    return out;
}

QString ContentList::RemoveFileNameDuplicates(QString &sFileName)
{
    qsizetype cut = -1;
    for (const QChar mark : {u'(', u'['}) {
        const qsizetype at = sFileName.indexOf(mark);
        if (at >= 0 && (cut < 0 || at < cut))
            cut = at;
    }
    if (cut >= 0)
        sFileName.truncate(cut);
    return sFileName;
}
