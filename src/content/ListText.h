#pragma once
#include <QString>
#include <QStringList>

// Lists are separated by CR LF only: a lone LF or CR stays part of its line.
QStringList splitLines(const QString &text);
// Blanks (spaces only) removed from both ends.
QString trimSpaces(const QString &text);
// folder & "/" & name, without doubling a "/" that ends the folder.
QString joinPath(const QString &folder, const QString &name);
