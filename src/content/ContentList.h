#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// One picture source of the list with what the window learnt about it.
struct ContentEntry {
    QString source;
    qint32 widthTwips = 0;
    qint32 heightTwips = 0;
    qint32 zoomStep = 0;
    bool zoomed = false;
};

// The ordered list of picture sources. Its slots and its last index are kept apart, as list
// sources rely on: a source that rebuilds the list sets lastIndex to -1 and appends, and the
// first append cuts the slots back to one, keeping that slot's other fields. Indexes are
// 16-bit, so the list never holds more than 32,768 entries.
class ContentList {
public:
    static constexpr int MaxLastIndex = 32767;

    ContentList() { m_slots.resize(1); }

    qint16 lastIndex = 0;
    // Between operations within 0..lastIndex; a slide transition may park it at -1 or
    // lastIndex + 1. Only the navigator moves it.
    qint16 currentIndex() const { return m_current; }

    int upperBound() const { return int(m_slots.size()) - 1; }
    // The slot at i; an index outside the slots gives a shared empty entry.
    ContentEntry &at(int i);
    const ContentEntry &at(int i) const;
    ContentEntry &current() { return at(m_current); }
    const ContentEntry &current() const { return at(m_current); }
    bool valid(int i) const { return i >= 0 && i < m_slots.size(); }

    // A new list of one slot holding the source.
    void reset(const QString &source = QString());
    // Resize to upper bound 'upper' (at least 0), keeping the slots that fit.
    void resizeKeep(int upper);
    // Add one slot after lastIndex. A full list refuses the append and returns false.
    bool AppendEntry(const QString &source);
    // Slots 0..U take the lines 0..U (from PicStart); lastIndex is the caller's business.
    // Lines beyond the list's capacity are left out.
    void LoadArrayURL(const QStringList &URLArray, int PicStart = 0);
    // Close the gap at Pivot - 1 by moving every slot from Pivot on down by one.
    void ShiftDownScreens(int Pivot);

    QStringList sources() const;

    // Cut a name that a browser or downloader made unique at its first "(" or "[".
    static QString RemoveFileNameDuplicates(QString &sFileName);

private:
    friend class Navigator;

    QList<ContentEntry> m_slots;
    qint16 m_current = 0;
    ContentEntry m_outside;
};
