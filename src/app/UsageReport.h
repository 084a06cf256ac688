#pragma once
#include <QString>

class SystemInfo;

// The facts of one usage report; the address joins them in a fixed order, unescaped.
struct UsageReport {
    QString siteBaseUrl;
    QString appName;
    QString userInitials;
    QString computerName;
    QString action;
    qint64 value = 0;
    QString note;
    int screenWidthPx = 0;
    int screenHeightPx = 0;

    QString address(const SystemInfo &system) const;
};
