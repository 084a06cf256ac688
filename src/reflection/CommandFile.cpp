/*
 * Turns the text of a command file into a MirrorCommand, and reads and writes that file with plain
 * POSIX calls that refuse links, non-regular files and oversized or non-text content. read opens
 * without following a link and without blocking, and stamps the file from fstat so callers can
 * tell one version from the next. It then reads at most one byte past MaxBytes and hands the bytes
 * to refusalFor; only accepted bytes become text, ready for interpret. writeAnswer opens the same
 * way, empties the file only once it is known to be a regular file, and writes the text followed
 * by CR LF. The helpers in the anonymous namespace serve interpret and the stamping.
 */
#include "reflection/CommandFile.h"

#include "base/FileHelpers.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A line break that tools on this system add at the end of a file is not part of a command.
QString withoutTrailingBreaks(const QString &text)
{
    // Steps back over any mix of CR and LF at the end: "5,1\r\n\n" keeps "5,1", and text made only
    // of breaks becomes empty.
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u'\n' || text[end - 1] == u'\r'))
        --end;
    return text.left(end);
}

// A whole number within 16 bits, blanks around it allowed.
std::optional<qint16> int16Field(const QString &field)
{
    bool ok = false;
    // toShort in base 10 fails outside -32768..32767 or on any other character, so "40000", "4x"
    // and "" give no value, while " 37 " gives 37 after trimming.
    const short value = field.trimmed().toShort(&ok, 10);
    if (!ok)
        return std::nullopt;
    return qint16(value);
}

bool isPictureName(const QString &text)
{
    // Only the last dot counts, case ignored: "a/B.JPG" matches, "a.jpeg" does not, and a list
    // whose last entry ends in ".png" matches as a whole.
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QString ext = text.mid(dot).toLower();
    return ext == QLatin1String(".jpg") || ext == QLatin1String(".png") || ext == QLatin1String(".gif");
}

std::optional<QString> clipboardText(const QString &text)
{
    // The keyword must open the text, in any case. With CR LF, the 11 characters of keyword and
    // break are followed by the empty line, so "clipboard\r\n\r\nhi" gives "hi".
    if (text.left(11).toUpper() == QLatin1String("CLIPBOARD\r\n"))
        return text.mid(13); // the two characters of the empty line are skipped whatever they are
    // The same written with bare line feeds.
    if (text.left(10).toUpper() == QLatin1String("CLIPBOARD\n"))
        return text.mid(text.mid(10, 1) == QLatin1String("\n") ? 11 : 10);
    return std::nullopt;
}

CommandStamp stampFrom(const struct stat &info)
{
    // Nanoseconds since the epoch: 5 s and 250 ns give 5000000250. Size and inode complete the
    // stamp.
    return {qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, qint64(info.st_size),
            quint64(info.st_ino)};
}

} // namespace

namespace CommandFile {

// The raw text goes to the clipboard rule because stripping trailing breaks would turn
// "CLIPBOARD\r\n\r\n" into plain "CLIPBOARD", which matches nothing; the raw form also lets
// clipboard text keep its own final breaks.
MirrorCommand interpret(const QString &raw, const QString &computerName)
{
    using Kind = MirrorCommand::Kind;
    const QString text = withoutTrailingBreaks(raw);
    // "@news" gives the keyword "news"; a lone "@" gives an empty keyword.
    if (text.startsWith(u'@'))
        return {Kind::Keyword, text.mid(1)};
    // The channel keeps its dot: ".12" stays ".12".
    if (text.startsWith(u'.'))
        return {Kind::Channel, text};
    if (const auto clip = clipboardText(raw))
        return {Kind::Clipboard, *clip};
    if (FileHelpers::isUrl(text) || isPictureName(text))
        return {Kind::Paste, text};
    QString name = text;
    // Line breaks anywhere are dropped before the comparison, so "PC1\r\n" written by LISTEN
    // matches a computer name of "PC1". The isEmpty test stops an empty file from counting as an
    // echo when the computer name is empty.
    name.remove(QLatin1String("\r\n")).remove(u'\n');
    if (!text.isEmpty() && name == computerName)
        return {Kind::Echo, QString()};
    const QStringList fields = text.split(u',');
    // "37" gives key 37 with shift 0, and "37,2" gives shift 2. Fields past the second are
    // ignored. "37,x", "" and "x" give Nothing.
    const auto code = int16Field(fields.value(0));
    const auto shift = fields.size() > 1 ? int16Field(fields[1]) : std::optional<qint16>(0);
    if (!code || !shift)
        return {};
    return {Kind::Key, QString(), *code, *shift};
}

CommandStamp stampOf(const QString &path)
{
    struct stat info {};
    // lstat stamps a link as the link itself; a missing file gives the zero stamp.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return stampFrom(info);
}

QString refusalFor(const QByteArray &bytes)
{
    // The size is checked before any decoding.
    if (bytes.size() > MaxBytes)
        return QStringLiteral("larger than %1 bytes").arg(MaxBytes);
    if (bytes.contains('\0'))
        return QStringLiteral("binary content");
    // The decoder runs only for its error flag, and its output is thrown away. NUL is valid UTF-8,
    // so it is checked separately above.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    if (utf8.hasError())
        return QStringLiteral("not UTF-8 text");
    return {};
}

CommandFileRead read(const QString &path)
{
    CommandFileRead result;
    // Not blocking: a pipe put in the file's place would otherwise hold the window forever.
    // Not through a link: the command is what was written into the folder, nothing else.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        // ELOOP is how O_NOFOLLOW reports a link in the last path component. The link gets a stamp
        // and a refusal; any other open failure, such as a missing file, leaves the zero stamp and
        // no refusal.
        if (errno == ELOOP) {
            result.stamp = stampOf(path);
            result.refusal = QStringLiteral("a link, not a regular file");
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return result;
    }
    // The stamp comes from the open descriptor, so it belongs to the file whose bytes are read
    // below.
    result.stamp = stampFrom(info);
    // Directories, pipes and devices are refused here, before any read.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        result.refusal = QStringLiteral("not a regular file");
        return result;
    }
    // Too-large files are refused before the buffer is allocated.
    if (info.st_size > MaxBytes) {
        ::close(fd);
        result.refusal = QStringLiteral("larger than %1 bytes").arg(MaxBytes);
        return result;
    }
    // One byte more than allowed, so a file that grew since fstat is still caught.
    QByteArray bytes(MaxBytes + 1, Qt::Uninitialized);
    qsizetype have = 0;
    // The loop reads until the buffer is full or read returns 0 or fails. EINTR is retried; any
    // other failure stops with what has been read so far.
    while (have < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += got;
    }
    ::close(fd);
    // A file that grew past the limit fills all MaxBytes + 1 bytes, so refusalFor refuses it by
    // size.
    bytes.truncate(have);
    result.refusal = refusalFor(bytes);
    if (result.refusal.isEmpty())
        result.text = QString::fromUtf8(bytes);
    return result;
}

} // namespace CommandFile

namespace CommandFile {

bool writeAnswer(const QString &path, const QString &text)
{
    // The file is created with mode 0644 (less the umask) when missing. O_NOFOLLOW makes open fail
    // on a link.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    struct stat info {};
    // Truncation happens only after fstat confirms a regular file, so a pipe or directory in its
    // place is left untouched and the call returns false.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) == 0;
    // "PC1" becomes the bytes "PC1\r\n".
    const QByteArray bytes = (text + QLatin1String("\r\n")).toUtf8();
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure, so the loop cannot spin forever.
        ok = put > 0;
        done += ok ? put : 0;
    }
    ::close(fd);
    return ok;
}

} // namespace CommandFile
