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
    bool append(const QString &source);
    // The lines fill the slots from 'first' on, and the slots then end with the last line;
    // lastIndex is the caller's business. Lines beyond the list's capacity are left out.
    void loadLines(const QStringList &lines, int first = 0);
    // Removes the slot at 'gap' by moving every later slot down by one; the last slot goes
    // even when the gap lies past it. A list of one slot is left with one empty slot.
    void closeGapAt(int gap);

    QStringList sources() const;

    // Writes the sources of slots 0..lastIndex, one a line, to "KorvaCM.tmp" in the temp
    // folder (replacing it) and returns that path. Other programs read the list from there, so
    // the path is returned even when nothing could be written.
    QString outputImages(const QString &tempFolder) const;

    // Cut a name that a browser or downloader made unique at its first "(" or "[".
    static QString removeDuplicateMarks(QString &fileName);

private:
    friend class Navigator;

    QList<ContentEntry> m_slots;
    qint16 m_current = 0;
    ContentEntry m_outside;
};
