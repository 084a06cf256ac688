#pragma once
#include <QByteArray>
#include <QString>

// Replaces a file's whole content without ever leaving it half written: the bytes go to a
// new file beside it, which is then renamed over the old one. Readers see the old or the
// new content, never a mix, and a failed write leaves the old file as it was.
namespace AtomicFile {
// Returns 0 on success, else the errno of the step that failed.
int write(const QString &path, const QByteArray &bytes);
}
