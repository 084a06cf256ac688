#pragma once
// Files on disk for the list-source tests, made inside a temporary folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace fixture {
// Creates each file (and the folders it needs); a path ending in "/" is a folder.
inline void make(const QTemporaryDir &dir, const QStringList &paths, const QByteArray &content = "x")
{
    for (const QString &p : paths) {
        const QString full = dir.filePath(p);
        if (p.endsWith(u'/')) {
            QDir().mkpath(full);
            continue;
        }
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "@" in a table text stands for the fixture folder.
inline QString at(const QTemporaryDir &dir, QString text)
{
    return text.replace(u'@', dir.path());
}

inline QStringList at(const QTemporaryDir &dir, QStringList texts)
{
    for (QString &t : texts)
        t = at(dir, t);
    return texts;
}
} // namespace fixture
