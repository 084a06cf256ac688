#include "content/ListText.h"

QStringList splitLines(const QString &text)
{
    return text.split(QLatin1String("\r\n"));
}

QString trimSpaces(const QString &text)
{
    qsizetype first = 0, end = text.size();
    while (first < end && text[first] == u' ')
        ++first;
    while (end > first && text[end - 1] == u' ')
        --end;
    return text.mid(first, end - first);
}

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}
