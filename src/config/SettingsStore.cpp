/*
 * Holds the per-user settings in one INI section, read and written through ProfileFile. Outside a
 * batch each read opens the file afresh and each write takes the lock and writes at once. Between
 * beginBatch and endBatch, reads come from one held reader plus the pending writes, and the writes
 * go out together when endBatch runs. Values that begin or end with a blank or quote are stored
 * inside double quotes.
 */
#include "config/SettingsStore.h"

#include "config/MeetingPoints.h"

#include "config/ProfileFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The text is parsed as a double and cut toward zero, so " 12 " gives 12, "3.9" gives 3 and "abc"
// gives 0.
qint64 numberOrZero(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? qint64(v) : 0;
}

qint64 SettingsStore::number(const QString &key) const
{
    return numberOrZero(value(key));
}

FileSettingsStore::FileSettingsStore(QString path) : m_path(std::move(path)) {}

QString FileSettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + QLatin1String(Store::Application) + QLatin1String(".conf");
}

namespace {
QString stored(const QString &value)
{
    // Only the first and last characters decide: " a" is stored as "\" a\"", while "a b" is stored
    // as it is. Empty text stays empty.
    const auto awkward = [](QChar c) { return c.isSpace() || c == u'"' || c == u'\''; };
    if (!value.isEmpty() && (awkward(value.front()) || awkward(value.back())))
        return u'"' + value + u'"';
    return value;
}
} // namespace

QString FileSettingsStore::value(const QString &key) const
{
    if (!m_batching)
        return ProfileFile(m_path).readString(QLatin1String(Store::Section), key).value_or(QString());
    // Newest first, so when a key was set twice in the batch the later value wins. Names match
    // trimmed and without regard to case, as in the file.
    for (auto it = m_pending.crbegin(); it != m_pending.crend(); ++it) {
        if (it->first.trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return ProfileFile::valueAsRead(it->second);
    }
    // The reader was set to hold its reading in beginBatch, so this does not reread the file for
    // each key.
    return m_batchReader.readString(QLatin1String(Store::Section), key).value_or(QString());
}

void FileSettingsStore::beginBatch()
{
    // A batch still open (another window's start) writes what it holds first.
    endBatch();
    m_batching = true;
    m_pending.clear();
    m_batchReader = ProfileFile(m_path);
    m_batchReader.holdReading(true);
}

void FileSettingsStore::endBatch()
{
    // Calling it outside a batch, or twice, does nothing.
    if (!m_batching)
        return;
    m_batching = false;
    m_batchReader.holdReading(false);
    // A batch that wrote nothing leaves the file untouched and creates no folder or lock.
    if (m_pending.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_path).path());
    ProfileFile file(m_path);
    file.setLockFile(m_path + QLatin1String(".lock"));
    // std::exchange hands over the pending pairs and leaves m_pending empty. Duplicate keys go out
    // in the order they were set.
    file.writeStrings(QLatin1String(Store::Section), std::exchange(m_pending, {}));
}

void FileSettingsStore::setValue(const QString &key, const QString &value)
{
    if (m_batching) {
        // Duplicates are kept; value() and the final write see them in order, so the last one
        // counts.
        m_pending.append({key, stored(value)});
        return;
    }
    QDir().mkpath(QFileInfo(m_path).path());
    ProfileFile file(m_path);
    file.setLockFile(m_path + QLatin1String(".lock"));
    file.writeString(QLatin1String(Store::Section), key, stored(value));
}
