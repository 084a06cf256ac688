/*
 * Declares the web logging category, passing warnings and worse unless rules say otherwise, and
 * reduces an address to what may safely appear in a log.
 */
#include "web/WebLog.h"

#include <QUrl>

Q_LOGGING_CATEGORY(webLog, "korva.web", QtWarningMsg)

QString addressForLog(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("(not a web address)");
    QString shown = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (url.hasQuery())
        shown += QLatin1String("?...");
    return shown;
}
