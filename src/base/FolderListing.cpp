/*
 * Lists a folder with opendir and readdir, and hands out small entries whose kind is worked out
 * only when asked, using fstatat relative to the open folder's descriptor. A FolderEntry holds
 * only a view of the dirent's name, so it must not be kept past the visit call that receives it.
 * FolderNames copies the names it keeps into two parallel byte buffers, the raw bytes and their
 * ASCII lower case. Only names holding non-ASCII bytes are decoded and case-folded into m_wide.
 * Sorting compares the lower-case form first and the raw name only to break a tie. It works in
 * chunks merged pairwise, so an EventPump can tick between the steps.
 */
#include "base/FolderListing.h"

#include "base/AsciiText.h"
#include "base/EventPump.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
FolderEntry::Kind kindOfStat(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return FolderEntry::Folder;
    if (S_ISREG(st.st_mode))
        return FolderEntry::File;
    return FolderEntry::Special;
}

// Names are looked up relative to the open folder: no walk down the whole path per entry.
FolderEntry::Kind kindOf(int folderFd, const char *name, unsigned char type)
{
    struct stat st {};
    switch (type) {
    case DT_DIR:
        return FolderEntry::Folder;
    case DT_REG:
        return FolderEntry::File;
    // A link is followed (flag 0): a link to a folder becomes LinkedFolder, and a dangling link
    // becomes Special.
    case DT_LNK: {
        if (::fstatat(folderFd, name, &st, 0) != 0)
            return FolderEntry::Special;
        const FolderEntry::Kind target = kindOfStat(st);
        return target == FolderEntry::Folder ? FolderEntry::LinkedFolder : target;
    }
    // With no type from the file system, the entry itself is examined without following links; a
    // link then takes the DT_LNK path, which costs a second fstatat.
    case DT_UNKNOWN:
        if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return FolderEntry::Special;
        return S_ISLNK(st.st_mode) ? kindOf(folderFd, name, DT_LNK) : kindOfStat(st);
    default:
        return FolderEntry::Special;
    }
}

} // namespace

FolderEntry::FolderEntry(int folderFd, const char *name, unsigned char type)
    : m_folderFd(folderFd), m_name(name, qsizetype(std::strlen(name))), m_type(type)
{
}

bool FolderEntry::mayBeFolder() const
{
    // A link to a folder answers false, whether its type is DT_LNK or is resolved from DT_UNKNOWN,
    // because only DT_DIR or a resolved Folder kind count.
    return m_type == DT_DIR || (m_type == DT_UNKNOWN && kind() == Folder);
}

FolderEntry::Kind FolderEntry::kind() const
{
    // m_kind stays -1 until the first call, and the result is cached, so later calls make no
    // system call.
    if (m_kind < 0)
        m_kind = kindOf(m_folderFd, m_name.data(), m_type);
    return Kind(m_kind);
}

bool scanFolder(const QString &folder, const std::function<bool(const FolderEntry &)> &visit, EventPump *pump)
{
    if (folder.isEmpty())
        return false;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    while (const dirent *d = ::readdir(dir)) {
        const char *raw = d->d_name;
        // The bytes are compared one by one, so "." and ".." are skipped while names such as ".x"
        // or "..x" are kept.
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        // A false from visit stops the scan before the pump ticks for that entry.
        if (!visit(FolderEntry(fd, raw, d->d_type)))
            break;
        if (pump)
            pump->tick();
    }
    ::closedir(dir);
    // True even when visit stopped the scan early; only a folder that can't be opened gives false.
    return true;
}

bool folderHoldsAny(const QString &folder, const std::function<bool(const FolderEntry &)> &accept)
{
    bool found = false;
    scanFolder(folder, [&](const FolderEntry &entry) {
        // The scan stops on the first entry accepted, so found ends true exactly when some entry
        // was taken.
        found = accept(entry);
        return !found;
    });
    return found;
}

void FolderNames::add(QByteArrayView rawName, FolderEntry::Kind kind, bool marked)
{
    // offset and length count bytes in m_bytes; for a non-ASCII name, length is replaced by the
    // decoded UTF-16 size, which is what nameLengthBound reports.
    Name name{m_bytes.size(), rawName.size(), kind, marked, -1};
    m_bytes.append(rawName);
    // m_lowerBytes grows byte for byte along with m_bytes, so one offset serves both buffers.
    for (const char c : rawName)
        m_lowerBytes.append(AsciiText::lower(c));
    if (!AsciiText::isAscii(rawName)) {
        QString decoded = QFile::decodeName(rawName.toByteArray());
        name.length = decoded.size();
        name.wide = qsizetype(m_wide.size());
        m_wide.push_back({decoded, decoded.toCaseFolded()});
    }
    m_names.push_back(name);
}

QString FolderNames::name(qsizetype i) const
{
    const Name &n = m_names[size_t(i)];
    if (n.wide >= 0)
        return m_wide[size_t(n.wide)].name;
    // fromLatin1 gives the exact text here because a name without a wide entry is plain ASCII.
    return QString::fromLatin1(m_bytes.constData() + n.offset, n.length);
}

void FolderNames::appendName(qsizetype i, QString &to) const
{
    const Name &n = m_names[size_t(i)];
    if (n.wide >= 0)
        to += m_wide[size_t(n.wide)].name;
    else
        to += QLatin1StringView(m_bytes.constData() + n.offset, n.length);
}

// A plain ASCII name folds to its lower case; any other name was folded once when added.
int FolderNames::compareWide(const Name &a, const Name &b, bool folded) const
{
    const auto unitsOf = [&](const Name &n, qsizetype &length) -> const QChar * {
        if (n.wide < 0) {
            length = n.length;
            return nullptr;
        }
        const QString &text = folded ? m_wide[size_t(n.wide)].folded : m_wide[size_t(n.wide)].name;
        length = text.size();
        return text.constData();
    };
    qsizetype lengthA = 0, lengthB = 0;
    const QChar *wideA = unitsOf(a, lengthA);
    const QChar *wideB = unitsOf(b, lengthB);
    // An ASCII name's unit is its byte, lower-cased when comparing folded, so it can be set
    // against a folded wide name code unit by code unit.
    const auto unit = [&](const Name &n, const QChar *wide, qsizetype i) -> char16_t {
        if (wide)
            return wide[i].unicode();
        const char c = m_bytes[n.offset + i];
        return uchar(folded ? AsciiText::lower(c) : c);
    };
    const qsizetype common = qMin(lengthA, lengthB);
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = unit(a, wideA, i), y = unit(b, wideB, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one name is a prefix of the other, the shorter one sorts first, so "ab" comes before
    // "abc".
    return lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
}

bool FolderNames::before(const Name &a, const Name &b) const
{
    // For two ASCII names the lower-case bytes decide first, then the length, then the raw bytes.
    // "B.jpg" and "b.jpg" tie in lower case, and raw 'B' (0x42) is below 'b' (0x62), so "B.jpg"
    // comes first.
    if (a.wide < 0 && b.wide < 0) {
        const qsizetype common = qMin(a.length, b.length);
        const int byKey = std::memcmp(m_lowerBytes.constData() + a.offset, m_lowerBytes.constData() + b.offset,
                                      size_t(common));
        if (byKey != 0)
            return byKey < 0;
        if (a.length != b.length)
            return a.length < b.length;
        return std::memcmp(m_bytes.constData() + a.offset, m_bytes.constData() + b.offset, size_t(common)) < 0;
    }
    const int byKey = compareWide(a, b, true);
    // When either name is wide, the folded units decide, and the unfolded names only break a tie.
    return byKey != 0 ? byKey < 0 : compareWide(a, b, false) < 0;
}

// Sorted in runs that are merged pairwise, with window events let through between the steps,
// so a folder of a hundred thousand names does not hold the window still while it is put in
// order.
void FolderNames::sortRange(std::vector<Name>::iterator first, std::vector<Name>::iterator last, EventPump *pump)
{
    const auto less = [this](const Name &a, const Name &b) { return before(a, b); };
    // With 10000 names, runs of 4096, 4096 and 1808 are sorted first. Widths 4096 and then 8192
    // merge them, with a tick after each step.
    constexpr qsizetype run = 4096;
    for (auto from = first; from < last; from += qMin<qsizetype>(run, last - from)) {
        std::sort(from, from + qMin<qsizetype>(run, last - from), less);
        if (pump)
            pump->tick();
    }
    for (qsizetype width = run; width < last - first; width *= 2) {
        // A tail no longer than width was already sorted in the pass before and is left as it is.
        for (auto from = first; last - from > width; from += qMin<qsizetype>(2 * width, last - from)) {
            std::inplace_merge(from, from + width, from + qMin<qsizetype>(2 * width, last - from), less);
            if (pump)
                pump->tick();
        }
    }
}

void FolderNames::sort(EventPump *pump)
{
    sortRange(m_names.begin(), m_names.end(), pump);
}

void FolderNames::sortFirst(qsizetype count, EventPump *pump)
{
    // A negative count keeps no names at all.
    count = qMax<qsizetype>(count, 0);
    if (count < size()) {
        const auto less = [this](const Name &a, const Name &b) { return before(a, b); };
        // nth_element gathers the count smallest names, in no particular order, before position
        // count. The rest are dropped, and only the kept names are then fully sorted.
        std::nth_element(m_names.begin(), m_names.begin() + count, m_names.end(), less);
        m_names.resize(size_t(count));
    }
    sort(pump);
}
