#pragma once
#include <QString>

#include <sys/types.h>

// A command file in the share's command folder: how it is read and what its text means.
// Whoever can write to the share writes these files, so the text is untrusted: it is only
// ever sorted into one of the commands below, and no part of it reaches a shell.

// What one command file asks of the window.
struct MirrorCommand {
    enum class Kind {
        Nothing,   // empty, unknown, or a key command without a valid number
        Keyword,   // "@" and a keyword of the keyword content service
        Channel,   // "." and a picture number
        Clipboard, // "CLIPBOARD", a line break, an empty line, then the text
        Paste,     // a picture path or address, or a list of them
        Echo,      // this computer's own name, as LISTEN wrote it
        Key,       // "code" or "code,shift"
    };
    Kind kind = Kind::Nothing;
    QString text; // the keyword, the channel text, the clipboard text or the pasted text
    qint16 keyCode = 0;
    qint16 shift = 0; // bits: 1 Shift, 2 Ctrl, 4 Alt
    bool operator==(const MirrorCommand &) const = default;
};

// Tells one version of the file from another. Finer than whole seconds, so two commands
// written within one second are both seen; a file replaced by a rename is new even when
// its time is the same. A missing file has the zero stamp.
struct CommandStamp {
    qint64 modifiedNs = 0;
    qint64 size = 0;
    quint64 inode = 0;
    bool operator==(const CommandStamp &) const = default;
};

struct CommandFileRead {
    CommandStamp stamp;
    QString text;    // empty when missing, unreadable or refused
    QString refusal; // why the content was refused; empty when it was taken
};

namespace CommandFile {

// Larger files are refused: a command is a line or a short list of pictures.
inline constexpr qint64 MaxBytes = 64 * 1024;

// The rules in their order; the first that matches decides.
MirrorCommand interpret(const QString &text, const QString &computerName);

// The stamp alone, without opening the file.
CommandStamp stampOf(const QString &path);

// The stamp and the text. Only a regular file is read, never through a link and never in
// a way that can block (a pipe or device put in its place is refused); a file over
// MaxBytes, or one holding a NUL byte or text that is not UTF-8, is refused.
CommandFileRead read(const QString &path);

// Replaces the file's content with the text and CR LF, as LISTEN does. Writes only into a
// regular file or a new one, never through a link someone put in its place; a missing
// folder is not made. False when nothing was written.
bool writeAnswer(const QString &path, const QString &text);

// The content's verdict alone, for bytes already read.
QString refusalFor(const QByteArray &bytes);

} // namespace CommandFile
