#pragma once
#include <QString>
#include <QStringList>

// The lines of a list. A text with CR LF in it is split at CR LF only, a lone LF or CR then
// staying part of its line (a file name may hold one); a text without CR LF is split at LF
// (lists written on this system), and one without either at CR.
QStringList splitLines(const QString &text);
// The text holds CR LF, LF or CR.
bool hasLineBreak(const QString &text);
// Blanks (spaces only) removed from both ends.
QString trimSpaces(const QString &text);
// folder & "/" & name, without doubling a "/" that ends the folder.
QString joinPath(const QString &folder, const QString &name);
