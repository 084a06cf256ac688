#pragma once
#include <QString>
#include <QStringList>

// Lists are separated by CR LF only: a lone LF or CR stays part of its line.
QStringList SplitLines(const QString &text);
// Blanks (spaces only) removed from both ends.
QString TrimSpaces(const QString &text);
// folder & "/" & name, without doubling a "/" that ends the folder.
QString JoinPath(const QString &folder, const QString &name);
