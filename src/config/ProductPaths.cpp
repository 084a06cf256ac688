/*
 * Resolves the product folder from KORVA_HOME or the generic data location, and the shared folder
 * from the settings store. Trailing slashes are trimmed from the share, so names below it join
 * with exactly one slash.
 */
#include "config/ProductPaths.h"

#include "config/MeetingPoints.h"
#include "config/SettingsStore.h"

#include <QStandardPaths>

namespace ProductPaths {

QString productFolder()
{
    const QString home = qEnvironmentVariable("KORVA_HOME");
    if (!home.isEmpty())
        return home;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String("/Korva");
}

QString defaultContentFolder()
{
    return productFolder() + u'/' + QLatin1String(LocalFile::DefaultContentFolder);
}

QString share(const SettingsStore &store)
{
    QString s = store.value(QLatin1String(Setting::Share));
    // Stops at one character: "/srv/x//" gives "/srv/x", while "//" becomes "/" and then reads as
    // unset.
    while (s.size() > 1 && s.endsWith(u'/'))
        s.chop(1);
    return s == QLatin1String("/") ? QString() : s;
}

QString inShare(const SettingsStore &store, const QString &name)
{
    const QString folder = share(store);
    return folder.isEmpty() ? QString() : folder + u'/' + name;
}

} // namespace ProductPaths
