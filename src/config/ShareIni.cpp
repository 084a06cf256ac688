#include "config/ShareIni.h"

#include "config/CIni.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"

QString ShareIni::path() const
{
    return ProductPaths::inShare(m_store, QLatin1String(ShareFile::Ini));
}

QString ShareIni::read(const QString &section, const QString &key) const
{
    CDS_CIni ini;
    ini.setFileName(path());
    QString value;
    return ini.ReadValue(section, key, value) ? value : QString();
}

QString ShareIni::GetContentPath() const
{
    return read(QLatin1String(ShareIniKey::Settings), QLatin1String(ShareIniKey::ContentPath));
}

QString ShareIni::GetWatermark() const
{
    return read(QLatin1String(ShareIniKey::Settings), QLatin1String(ShareIniKey::Watermark));
}

QString ShareIni::GetTriggerCommand(const QString &keyword) const
{
    const QString section = QLatin1String(ShareIniKey::TriggerPrefix) + keyword;
    if (read(section, QLatin1String(ShareIniKey::TriggerStatus)).isEmpty())
        return {};
    return read(section, QLatin1String(ShareIniKey::TriggerExe));
}
