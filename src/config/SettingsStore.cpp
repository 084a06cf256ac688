#include "config/SettingsStore.h"

#include "config/MeetingPoints.h"

#include <QSettings>
#include <QStandardPaths>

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

// QSettings keeps a parsed copy per file and re-reads it when the file changed on disk,
// so a fresh object per call is cheap and always current. Its writes go through a new
// file renamed over the old, under a lock, merged with the file's current content.
QString FileSettingsStore::value(const QString &key) const
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(QLatin1String(Store::Section));
    const QVariant v = settings.value(key);
    // A hand-written value with commas reads as a list; give it back as written.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1String(", "));
    return v.toString();
}

void FileSettingsStore::setValue(const QString &key, const QString &value)
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(QLatin1String(Store::Section));
    settings.setValue(key, value);
    settings.sync();
}
