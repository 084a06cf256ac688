#pragma once
// Every file below a folder, as paths relative to it, sorted: what a test compares a written
// tree against.
#include <QDir>
#include <QFileInfo>
#include <QStringList>

inline QStringList filesBelow(const QString &folder)
{
    QStringList out;
    const QDir root(folder);
    const auto walk = [&](auto &&self, const QString &dir) -> void {
        for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (info.isDir())
                self(self, info.filePath());
            else
                out << root.relativeFilePath(info.filePath());
        }
    };
    walk(walk, folder);
    out.sort();
    return out;
}
