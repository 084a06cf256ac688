#include "config/ShareIni.h"

#include "config/IniFile.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"

QString ShareIni::path() const
{
    return ProductPaths::inShare(m_store, QLatin1String(ShareFile::Ini));
}

QString ShareIni::read(const QString &section, const QString &key) const
{
    IniFile ini;
    ini.setFileName(path());
    QString value;
    return ini.readValue(section, key, value) ? value : QString();
}

QString ShareIni::contentPath() const
{
    return read(QLatin1String(ShareIniKey::Settings), QLatin1String(ShareIniKey::ContentPath));
}

QString ShareIni::watermark() const
{
    return read(QLatin1String(ShareIniKey::Settings), QLatin1String(ShareIniKey::Watermark));
}

QString ShareIni::triggerCommand(const QString &keyword) const
{
    const QString section = QLatin1String(ShareIniKey::TriggerPrefix) + keyword;
    if (read(section, QLatin1String(ShareIniKey::TriggerStatus)).isEmpty())
        return {};
    return read(section, QLatin1String(ShareIniKey::TriggerExe));
}
