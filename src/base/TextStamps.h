#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

// The date and time as the desktop writes them for people: the locale's short date and
// its time with seconds.
inline QString displayDateTime(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1String(" t")).remove(u't');
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' + locale.toString(when.time(), timeFormat.trimmed());
}
