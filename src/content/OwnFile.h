#pragma once
#include <QByteArray>
#include <QString>

// The copy file lives in the temporary folder, which other users on the machine may write
// to as well. These only touch a regular file that belongs to the current user, never
// follow a link and never wait on a pipe, so nobody else can plant what a paste loads or
// redirect what a copy writes.

// Replaces the file's content with bytes; creates it (readable by the user only) when missing.
bool writeOwnFile(const QString &path, const QByteArray &bytes);
// The path is a regular file (not a link) owned by the current user.
bool isOwnFile(const QString &path);
