#pragma once
#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The date and time as the desktop writes them for people: the locale's short date and
// its time with seconds.
inline QString GeneralDate(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1String(" t")).remove(u't');
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' + locale.toString(when.time(), timeFormat.trimmed());
}

// MD5 of a text taken one byte per character, as 32 lower-case hexadecimal digits.
inline QString md5Text(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
