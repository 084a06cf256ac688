#pragma once
#include <QString>

// Small path and file helpers shared by the list sources and the rest of the program.
// "/" separates folders; "\" is an ordinary file-name character. None of them ever throws;
// a failure is False or an empty text.

// From the last "." to the end, dot included, as written; empty when there is no dot.
QString FileExt(const QString &path);
// The text after the last "/" (the whole text when there is none). With withoutExt, every
// occurrence of the name's own extension is then removed from it.
QString FileNameOnly(const QString &path, bool withoutExt = false);
// The text before the last "/"; empty when there is none.
QString FilePathOnly(const QString &path);

// Name lookups as a directory search makes them: a name whose last part holds "*" or "?"
// is found when anything in its folder matches. Entries whose names begin with "." count
// as hidden.
// A file (hidden ones included, folders not) of that name exists.
bool FileFound(const QString &name);
// A file or a folder of that name exists.
bool DirFound(const QString &name);
// A plain file of that name exists: not hidden, not a folder. The name, trimmed, must not be empty.
bool FileExists(const QString &name);
// The name ends in "/" (whether or not there is such a folder), or it names a folder and no plain file.
bool FolderExists(const QString &name);

// A web address: holds "tps:/" or "tp:/" anywhere (letter case as written).
bool IsURL(const QString &text);

// The whole text of a file (UTF-8); empty on any error. Files above MaxTextFileBytes are
// refused rather than read, so a wrong file handed over as a list can't exhaust memory.
QString LoadFromFile(const QString &path);
inline constexpr qint64 MaxTextFileBytes = 64 * 1024 * 1024;

// Writes sText and CR LF to sFile, from the start (Overwrite) or at its end; the file is
// created when missing. Every error is ignored.
void LogToFile(const QString &sFile, const QString &sText, bool Overwrite);
