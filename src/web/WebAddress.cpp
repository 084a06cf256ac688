/*
 * Small address helpers: the host part of an address, and the choice between background and
 * immediate download by extension.
 */
#include "web/WebAddress.h"

#include "base/FileHelpers.h"

QString domainOf(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1String("://"));
    if (at < 0)
        return {};
    const QString rest = address.mid(at + 3);
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? rest : rest.left(slash);
}

bool fetchedInBackground(const QString &address)
{
    return FileHelpers::fileExtension(address.toLower()) == QLatin1String(".jpg");
}
