/*
 * Builds the address of one usage report by appending each ReportKey text and its value to the
 * site's base address, always in the same order and with no escaping.
 */
#include "app/UsageReport.h"

#include "config/MeetingPoints.h"
#include "sysinfo/SystemInfo.h"

QString UsageReport::address(const SystemInfo &system) const
{
    // volumeSerial is given an empty text as its argument, and the screen size is written as the
    // width, the separator key, then the height, for example 1920, the separator, 1080.
    return siteBaseUrl + QLatin1String(WebPath::UsageReport) + appName + QLatin1String(ReportKey::User) + userInitials
        + QLatin1String(ReportKey::Computer) + computerName + QLatin1String(ReportKey::Volume)
        + system.volumeSerial(QString()) + QLatin1String(ReportKey::Company) + QLatin1String(ReportKey::CompanyValue)
        + QLatin1String(ReportKey::Ram) + QString::number(system.totalRamMb()) + QLatin1String(ReportKey::RamFree)
        + QString::number(system.freeRamMb()) + QLatin1String(ReportKey::Os) + system.osName()
        + QLatin1String(ReportKey::Screens) + QString::number(system.monitorCount())
        + QLatin1String(ReportKey::Resolution) + QString::number(screenWidthPx)
        + QLatin1String(ReportKey::ResolutionSeparator) + QString::number(screenHeightPx)
        + QLatin1String(ReportKey::Action) + action + QLatin1String(ReportKey::Value) + QString::number(value)
        + QLatin1String(ReportKey::Note) + note;
}
