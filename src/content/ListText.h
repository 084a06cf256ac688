#pragma once
#include <QString>
#include <QStringList>

// The lines of a list. CR LF ends a line, and so do a lone LF (lists written on this system)
// and a lone CR, so a list reads the same whichever convention wrote it.
QStringList splitLines(const QString &text);
// The text holds a line end of any of those kinds.
bool hasLineBreak(const QString &text);
// Blanks (spaces only) removed from both ends.
QString trimSpaces(const QString &text);
// folder & "/" & name, without doubling a "/" that ends the folder.
QString joinPath(const QString &folder, const QString &name);
