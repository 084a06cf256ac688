/*
 * Reads and rewrites INI files as lists of lines. load opens the file without blocking and checks
 * on the open descriptor that it is a regular file within MaxBytes and, when asked, the user's
 * own. It then splits the UTF-8 text into lines and notes whether the file used CRLF. Reads scan
 * those lines with the header and key-line helpers. Writes take an optional flock on a separate
 * lock file, load, edit single lines in place so comments and order survive, and pass the joined
 * text to AtomicFile::write. Each failing system step leaves its errno in m_error.
 */
#include "config/ProfileFile.h"

#include "config/ConfigLog.h"
#include "platform/AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a section header line, or nullopt when the line is no header.
std::optional<QString> headerName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    // Takes the text between "[" and the first "]", trimmed: "[ Main ] x" gives "Main". With no
    // "]", the rest of the line is used, so "[Main" also gives "Main".
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(u';');
}

struct KeyLine {
    QString key;
    std::optional<QString> value; // nullopt for a line without "="
};

std::optional<KeyLine> keyLine(const QString &line)
{
    const QString t = line.trimmed();
    // A line without "=" still counts as a key line with no value. readString answers "" for it,
    // and sectionEntries skips it.
    if (t.isEmpty() || isComment(t) || t.startsWith(u'['))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return KeyLine{t, std::nullopt};
    return KeyLine{t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
}

QString unquoted(const QString &value)
{
    // Only a pair of the same quote character at both ends is removed: "\"a\"" gives a, "\"a'"
    // stays as it is, and a lone quote stays.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// A key or value with a line break in it would split the file's line and corrupt it.
QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Index of the first header of the section, or -1.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = headerName(lines[i]);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

// One past the last line that belongs to the section whose header is at 'header'.
qsizetype sectionEnd(const QStringList &lines, qsizetype header)
{
    qsizetype i = header + 1;
    // A section runs up to the next header or the end of the file, so comments and blank lines
    // inside it belong to it.
    while (i < lines.size() && !headerName(lines[i]))
        ++i;
    return i;
}

// Where a new line goes in a section: after its last non-blank line.
qsizetype insertPoint(const QStringList &lines, qsizetype header)
{
    qsizetype end = sectionEnd(lines, header);
    // Trailing blank lines stay after any new entry, which keeps the gap before the next header;
    // the result never goes above header + 1.
    while (end > header + 1 && lines[end - 1].trimmed().isEmpty())
        --end;
    return end;
}

// Why a file is not the user's own to trust; empty when it is.
QString foreignReason(const struct stat &info)
{
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return QStringLiteral("owned by user %1").arg(info.st_uid);
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("writable by others (mode %1)").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

} // namespace

std::optional<ProfileFile::Lines> ProfileFile::load()
{
    // Cleared first so that a successful load never reports an error or foreign reason left from
    // an earlier call.
    m_error = 0;
    m_foreign.clear();
    const QByteArray name = QFile::encodeName(m_path);
    // Not blocking: a pipe put in the file's place would otherwise hold the window forever.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        m_error = errno;
        return std::nullopt;
    }
    // Checked on the open file, so the file judged is the file read.
    struct stat info {};
    // A directory or pipe gives EINVAL and an oversized file gives EFBIG. In both cases the file
    // reads as failed.
    if (::fstat(fd, &info) != 0)
        m_error = errno;
    else if (!S_ISREG(info.st_mode))
        m_error = EINVAL;
    else if (info.st_size > MaxBytes)
        m_error = EFBIG;
    else if (m_ownFilesOnly)
        m_foreign = foreignReason(info);
    if (m_error != 0 || !m_foreign.isEmpty()) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried and not treated as an error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
        // Checked again while reading, because the file can grow after fstat.
        if (bytes.size() > MaxBytes) {
            m_error = EFBIG;
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);

    Lines lines;
    QString text = QString::fromUtf8(bytes);
    // A single CRLF anywhere makes the whole file save with CRLF endings. A lone "\r" stays inside
    // its line's text.
    if (text.contains(QLatin1String("\r\n")))
        lines.eol = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.text = text.split(u'\n');
    // "a=1\n" splits into "a=1" and "". Dropping the empty tail stops save, which ends every line,
    // from adding a blank line. An empty file gives no lines.
    if (!lines.text.isEmpty() && lines.text.last().isEmpty())
        lines.text.removeLast(); // the break that ends the last line
    return lines;
}

QString ProfileFile::valueAsRead(const QString &written)
{
    // Applies the same line-break replacement as a write, then the trimming and unquoting of a
    // read.
    return unquoted(oneLine(written).trimmed());
}

std::optional<ProfileFile::Lines> ProfileFile::readLines()
{
    if (!m_holding)
        return load();
    if (!m_held)
        m_held = load();
    // m_held is an optional of an optional, so a failed first load is held too: the file stays
    // missing until holdReading is called again.
    return *m_held;
}

void ProfileFile::holdReading(bool on)
{
    m_holding = on;
    // Cleared when switching either way, so holding starts with a fresh read.
    m_held.reset();
}

std::optional<ProfileFile::Lines> ProfileFile::loadForWrite()
{
    auto lines = load();
    // A missing file counts as an empty one, so a write creates it. Any other failure stops the
    // write before the file is replaced.
    if (!lines && m_error == ENOENT)
        return Lines{};
    if (!lines)
        qCInfo(configLog).noquote() << "cannot read" << m_path << "to change it -" << qt_error_string(m_error);
    return lines;
}

bool ProfileFile::save(const Lines &lines)
{
    QString text;
    // Every line, the last included, gets the end-of-line text, so the saved file ends with a line
    // break.
    for (const QString &line : lines.text)
        text += line + lines.eol;
    m_error = AtomicFile::write(m_path, text.toUtf8());
    if (m_error != 0)
        qCInfo(configLog).noquote() << "cannot write" << m_path << "-" << qt_error_string(m_error);
    return m_error == 0;
}

std::optional<QString> ProfileFile::readString(const QString &section, const QString &key)
{
    const auto lines = readLines();
    if (!lines)
        return std::nullopt;
    // Only the first section with this name is searched, and within it the first matching key
    // wins.
    const qsizetype header = findSection(lines->text, section);
    if (header < 0)
        return std::nullopt;
    const qsizetype end = sectionEnd(lines->text, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto kl = keyLine(lines->text[i]);
        if (kl && sameName(kl->key, key))
            return unquoted(kl->value.value_or(QString()));
    }
    return std::nullopt;
}

std::optional<QStringList> ProfileFile::sectionEntries(const QString &section)
{
    const auto lines = readLines();
    if (!lines)
        return std::nullopt;
    const qsizetype header = findSection(lines->text, section);
    if (header < 0)
        return std::nullopt;
    QStringList entries;
    const qsizetype end = sectionEnd(lines->text, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto kl = keyLine(lines->text[i]);
        // The key and value come back trimmed and still quoted. Lines without "=" are left out.
        if (kl && kl->value)
            entries << kl->key + u'=' + *kl->value;
    }
    return entries;
}

std::optional<QStringList> ProfileFile::sectionNames()
{
    const auto lines = readLines();
    if (!lines)
        return std::nullopt;
    QStringList names;
    for (const QString &line : lines->text) {
        const auto name = headerName(line);
        if (!name)
            continue;
        // Duplicate names are compared without regard to case, and the first spelling met is kept.
        const bool seen = std::any_of(names.cbegin(), names.cend(),
                                      [&](const QString &n) { return sameName(n, *name); });
        if (!seen)
            names << *name;
    }
    return names;
}

// Returns the held lock's descriptor (released by closing it), or -1 when there is no lock
// file to take.
int ProfileFile::lock()
{
    if (m_lockPath.isEmpty())
        return -1;
    // The lock file is created readable only by its owner. flock blocks until other holders let
    // go.
    const int fd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    return fd;
}

namespace {
// Closing the descriptor releases the flock on every return path of a write, failed loads
// included.
struct HeldLock {
    int fd;
    ~HeldLock()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

bool ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return writeStrings(section, {{key, value}});
}

bool ProfileFile::writeStrings(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    // The lock is held from before the load until after the save, so each read-modify-write is one
    // turn.
    const HeldLock held{lock()};
    auto loaded = loadForWrite();
    if (!loaded)
        return false;
    Lines &lines = *loaded;
    // The section is looked up again for each pair. Two pairs into a missing section append the
    // header with the first entry, and the second is then inserted after it.
    for (const auto &[key, value] : values) {
        // Line breaks become spaces in both key and value, but only the key is trimmed; a read
        // trims the value.
        const QString entry = oneLine(key).trimmed() + u'=' + oneLine(value);
        const qsizetype header = findSection(lines.text, section);
        if (header < 0) {
            // A missing section is appended at the end of the file.
            lines.text << u'[' + oneLine(section) + u']' << entry;
            continue;
        }
        const qsizetype end = sectionEnd(lines.text, header);
        bool replaced = false;
        // Only the first matching line is replaced, and it keeps the key's spelling as written in
        // the file.
        for (qsizetype i = header + 1; i < end && !replaced; ++i) {
            const auto kl = keyLine(lines.text[i]);
            if (kl && sameName(kl->key, key)) {
                lines.text[i] = kl->key + u'=' + oneLine(value);
                replaced = true;
            }
        }
        if (!replaced)
            lines.text.insert(insertPoint(lines.text, header), entry);
    }
    // Dropping the held lines makes the next read under holdReading load the rewritten file.
    m_held.reset();
    return save(lines);
}

bool ProfileFile::writeSection(const QString &section, const QStringList &entries)
{
    const HeldLock held{lock()};
    auto loaded = loadForWrite();
    if (!loaded)
        return false;
    Lines &lines = *loaded;
    QStringList body;
    for (const QString &e : entries)
        body << oneLine(e);
    const qsizetype header = findSection(lines.text, section);
    if (header < 0) {
        lines.text << u'[' + oneLine(section) + u']' << body;
        return save(lines);
    }
    const qsizetype last = insertPoint(lines.text, header);
    lines.text.remove(header + 1, last - header - 1);
    // The new entries keep their order directly under the header, in front of any trailing blank
    // lines.
    for (qsizetype i = 0; i < body.size(); ++i)
        lines.text.insert(header + 1 + i, body[i]);
    return save(lines);
}
