#include "web/WebAddress.h"

#include "base/FileHelpers.h"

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
    return FileHelpers::FileExt(address.toLower()) == QLatin1String(".jpg");
}
