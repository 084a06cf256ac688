/*
 * Keeps the picture sources in a list of slots, with lastIndex stored apart from the slot count.
 * resizeKeep caps the slots at 32,768. Out-of-range reads give an empty entry instead of failing.
 */
#include "content/ContentList.h"
#include "content/ContentLog.h"
#include "content/ListText.h"

#include <QFile>

ContentEntry &ContentList::at(int i)
{
    if (!valid(i)) {
        // The entry is reset on every out-of-range call, so anything written through it is lost by
        // the next one.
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
    // Clamped, so upper -1 still leaves one slot and nothing grows past index 32767.
    m_slots.resize(qBound(0, upper, int(MaxLastIndex)) + 1);
}

bool ContentList::append(const QString &source)
{
    if (lastIndex >= MaxLastIndex)
        return false;
    // When a rebuilding source has set lastIndex to -1, it becomes 0 and resizeKeep(0) cuts the
    // slots to one. Only the source is overwritten, so that slot's other fields stay.
    ++lastIndex;
    resizeKeep(lastIndex);
    m_slots[lastIndex].source = source;
    return true;
}

void ContentList::loadLines(const QStringList &lines, int first)
{
    // For example, five lines with first 32765 give upper = min(4, 2) = 2: three lines, ending at
    // slot 32767. No lines, or first past the cap, give a negative upper.
    const int upper = qMin(int(lines.size()) - 1, int(MaxLastIndex) - first);
    if (upper < 0)
        return;
    resizeKeep(upper + first);
    for (int i = 0; i <= upper; ++i)
        m_slots[i + first].source = lines[i];
}

void ContentList::closeGapAt(int gap)
{
    const int upper = upperBound();
    // A negative gap starts at 1, which drops slot 0. A gap past the end moves nothing, but the
    // resize below still drops the last slot. lastIndex and the current index are not adjusted.
    for (int i = qMax(gap + 1, 1); i <= upper; ++i)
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

QString ContentList::outputImages(const QString &tempFolder) const
{
    const QString path = joinPath(tempFolder, QStringLiteral("KorvaCM.tmp"));
    QString text;
    // Both bounds are checked, since lastIndex can differ from the slot count.
    for (int i = 0; i <= lastIndex && i < m_slots.size(); ++i)
        text += m_slots.at(i).source + QLatin1String("\r\n");
    QFile file(path);
    // A failed open or write is only logged at info level. The path is returned regardless.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        qCInfo(contentLog).noquote() << "cannot write" << path << "-" << file.errorString();
    return path;
}

QString ContentList::removeDuplicateMarks(QString &fileName)
{
    qsizetype cut = -1;
    // The cut falls at whichever mark comes first: "a[1](2).jpg" becomes "a", and the extension
    // goes too. The argument is changed in place.
    for (const QChar mark : {u'(', u'['}) {
        const qsizetype at = fileName.indexOf(mark);
        if (at >= 0 && (cut < 0 || at < cut))
            cut = at;
    }
    if (cut >= 0)
        fileName.truncate(cut);
    return fileName;
}
