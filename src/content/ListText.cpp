/*
 * Small text helpers for content lists: splitting list text at whichever line break it uses,
 * testing for a break, trimming spaces and joining a folder to a name.
 */
#include "content/ListText.h"

QStringList splitLines(const QString &text)
{
    if (text.contains(QLatin1String("\r\n")))
        return text.split(QLatin1String("\r\n"));
    // A text with no break at all is split at CR and so comes back as one line.
    return text.split(text.contains(u'\n') ? u'\n' : u'\r');
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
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
