#pragma once
#include <QString>

// Small path and file tests that many parts of the program share. None of them throws or
// shows anything; a failure reads as false or the empty text. "/" separates folders.
namespace FileHelpers {

// From the last "." to the end, dot included, in its own case; "" without a dot.
QString fileExtension(const QString &path);
// The text after the last "/"; with withoutExtension, every occurrence of the name's own
// extension is then taken out of it.
QString fileNameOnly(const QString &path, bool withoutExtension = false);
// The text before the last "/"; "" when there is none, "/" for a name in the root.
QString filePathOnly(const QString &path);
// Name lookups as a directory search makes them: a name whose last part holds "*" or "?"
// is found when anything in its folder matches. Names beginning with "." count as hidden.
// Pipes, sockets and devices never count as files: opening one would block the window.
// A file (hidden ones included, folders not) of that name exists.
bool fileFound(const QString &name);
// An ordinary (not hidden) file of that name exists (wildcards as for fileFound).
bool fileExists(const QString &name);
// The name ends in "/", or names an existing folder.
bool folderExists(const QString &name);
// The text holds "tps:/" or "tp:/", letter case as written.
bool isUrl(const QString &text);

// The whole text of a file (UTF-8); "" on any error. Only regular files are read, and none
// above MaxTextFileBytes, so a wrong file handed over as a list can't exhaust memory.
QString loadFromFile(const QString &path);
inline constexpr qint64 MaxTextFileBytes = 64 * 1024 * 1024;
// Writes the text and CR LF to the file, from the start (overwrite) or at its end; the file
// is created when missing. Every error is ignored.
void logToFile(const QString &path, const QString &text, bool overwrite);

} // namespace FileHelpers
