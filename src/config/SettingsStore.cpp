#include "config/SettingsStore.h"

#include "config/MeetingPoints.h"

#include "config/ProfileFile.h"

#include <QDir>
#include <QFileInfo>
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

namespace {
QString stored(const QString &value)
{
    const auto awkward = [](QChar c) { return c.isSpace() || c == u'"' || c == u'\''; };
    if (!value.isEmpty() && (awkward(value.front()) || awkward(value.back())))
        return u'"' + value + u'"';
    return value;
}
} // namespace

QString FileSettingsStore::value(const QString &key) const
{
    return ProfileFile(m_path).readString(QLatin1String(Store::Section), key).value_or(QString());
}

void FileSettingsStore::setValue(const QString &key, const QString &value)
{
    QDir().mkpath(QFileInfo(m_path).path());
    ProfileFile file(m_path);
    file.setLockFile(m_path + QLatin1String(".lock"));
    file.writeString(QLatin1String(Store::Section), key, stored(value));
}
