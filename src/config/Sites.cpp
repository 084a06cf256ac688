/*
 * Builds the service addresses from layers: the built-in default, then the [Sites] file, then
 * KORVA_SITE_BASE, then one variable per site. The fields table pairs each member pointer with its
 * file key and variable name, so load applies the same layering to every site, flag included.
 */
#include "config/Sites.h"

#include "config/MeetingPoints.h"
#include "config/ProfileFile.h"

#include <QStandardPaths>
#include <QUrl>

namespace {

struct SiteField {
    QString Sites::*field;
    const char *iniKey;
    const char *envName;
};

const SiteField fields[] = {
    {&Sites::product, "Product", "KORVA_SITE_PRODUCT"},
    {&Sites::secondary, "Secondary", "KORVA_SITE_SECONDARY"},
    {&Sites::maker, "Maker", "KORVA_SITE_MAKER"},
    {&Sites::fourth, "Fourth", "KORVA_SITE_FOURTH"},
    {&Sites::fifth, "Fifth", "KORVA_SITE_FIFTH"},
    {&Sites::sixth, "Sixth", "KORVA_SITE_SIXTH"},
    {&Sites::flag, "Flag", "KORVA_SITE_FLAG"},
};

QString withoutTrailingSlash(QString s)
{
    s = s.trimmed();
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

} // namespace

QString Sites::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/korva/sites.ini");
}

Sites Sites::load()
{
    Sites sites;
    ProfileFile file(filePath());
    const QString base = withoutTrailingSlash(qEnvironmentVariable("KORVA_SITE_BASE"));
    for (const SiteField &f : fields) {
        // A key that is missing or empty in the file keeps the default.
        QString value = QLatin1String(DefaultBase);
        if (const auto fromFile = file.readString(QStringLiteral("Sites"), QLatin1String(f.iniKey));
            fromFile && !fromFile->isEmpty())
            value = *fromFile;
        // The shared base overrides even a value taken from the file.
        if (!base.isEmpty())
            value = base;
        if (const QString own = qEnvironmentVariable(f.envName); !own.isEmpty())
            value = own;
        // Trimmed again, because file and variable values may end in "/".
        sites.*f.field = withoutTrailingSlash(value);
    }
    return sites;
}

QString Sites::contentBase(int n) const
{
    // The order here differs from the fields: base 2 is maker and base 3 is secondary.
    const QString *bases[] = {&product, &maker, &secondary, &fourth, &fifth, &sixth};
    if (n < 1 || n > 6)
        return {};
    return *bases[n - 1] + QLatin1String(WebPath::ContentSuffix);
}

QString Sites::productHost() const
{
    const QString host = QUrl(product).host();
    return host.isEmpty() ? product : host;
}
