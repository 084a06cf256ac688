#pragma once
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

class EventPump;

// One entry as the folder lists it: the raw name and the type the folder gives for it. The
// kind is looked up (relative to the open folder) only when asked, and only when that type
// does not tell: for a link, or where the file system gives no type.
class FolderEntry {
public:
    // Links to folders are never entered (a link back up the tree would loop for ever), and
    // anything that is neither a regular file nor a folder (a pipe, a socket, a device, a
    // dangling link) is never offered as a picture: opening a pipe would block the window.
    enum Kind { File, Folder, LinkedFolder, Special };

    FolderEntry(int folderFd, const char *name, unsigned char type);
    // As the file system holds it (UTF-8 on any sane system), without the terminating zero.
    QByteArrayView rawName() const { return m_name; }
    bool hidden() const { return m_name.front() == '.'; }
    // Whether it may be a folder to enter, known without a look-up unless the type is unknown.
    bool mayBeFolder() const;
    Kind kind() const;

private:
    int m_folderFd;
    QByteArrayView m_name;
    unsigned char m_type;
    mutable int m_kind = -1;
};

// Reads the folder once, handing each entry but "." and ".." to visit, in no particular
// order; visit answers false to stop. The pump, when given, ticks once per entry read. False
// when the folder can't be read.
bool scanFolder(const QString &folder, const std::function<bool(const FolderEntry &)> &visit,
                EventPump *pump = nullptr);

// Names kept from a folder scan, held in one buffer and put in the order lists show: by name
// with letter case ignored (case folding, compared code unit by code unit), then by the name
// itself, so lists come out the same on every run and file system. Names in plain ASCII, the
// usual case, are compared without being turned into strings at all.
class FolderNames {
public:
    // marked is the caller's own note about the name (say, that it matched a pattern).
    void add(QByteArrayView rawName, FolderEntry::Kind kind, bool marked = false);
    // Puts all names in order, letting window events through every so often on a long list.
    void sort(EventPump *pump = nullptr);
    // Puts only the first 'count' names in order and drops the rest: a list that holds no
    // more than that needs no order among the names it will not hold.
    void sortFirst(qsizetype count, EventPump *pump = nullptr);

    qsizetype size() const { return qsizetype(m_names.size()); }
    bool isEmpty() const { return m_names.empty(); }
    FolderEntry::Kind kind(qsizetype i) const { return m_names[size_t(i)].kind; }
    bool marked(qsizetype i) const { return m_names[size_t(i)].marked; }
    QString name(qsizetype i) const;
    // Appends the name to a text, building no string of its own for a plain ASCII name.
    void appendName(qsizetype i, QString &to) const;
    // No name is longer than this in UTF-16 code units, for reserving room.
    qsizetype nameLengthBound(qsizetype i) const { return m_names[size_t(i)].length; }

private:
    struct Name {
        qsizetype offset;
        qsizetype length;
        FolderEntry::Kind kind;
        bool marked;
        qsizetype wide; // index into m_wide for a name that is not plain ASCII, else -1
    };
    struct Wide {
        QString name;
        QString folded;
    };
    bool before(const Name &a, const Name &b) const;
    int compareWide(const Name &a, const Name &b, bool folded) const;
    void sortRange(std::vector<Name>::iterator first, std::vector<Name>::iterator last, EventPump *pump);

    std::vector<Name> m_names;
    std::vector<Wide> m_wide;
    QByteArray m_bytes;
    QByteArray m_lowerBytes; // m_bytes in ASCII lower case, at the same offsets

};

// Whether the folder holds an entry that 'accept' takes, read only as far as the first one
// and in no particular order: an existence test needs no sorted list. False when the folder
// can't be read.
bool folderHoldsAny(const QString &folder, const std::function<bool(const FolderEntry &)> &accept);
