#include "web/WebAddress.h"

QString GetDomain(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1String("://"));
    if (at < 0)
        return {};
    const QString rest = address.mid(at + 3);
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? rest : rest.left(slash);
}

bool WebJpegGoesAsync(const QString &address)
{
    const QString lower = address.toLower();
    const qsizetype dot = lower.lastIndexOf(u'.');
    return dot >= 0 && QStringView(lower).mid(dot) == u".jpg";
}
