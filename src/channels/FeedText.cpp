#include "channels/FeedText.h"

#include "base/FileHelpers.h"
#include "config/MeetingPoints.h"

#include <QRegularExpression>
#include <QUrl>

namespace FeedText {

namespace {

bool usable(const QString &line)
{
    for (QChar c : line)
        if (c.unicode() < 0x20 && c != u'\t')
            return false;
    // Every other line is a source as a playlist's line is: a web address, a path (absolute,
    // or relative to the working folder), a template source, or a "?" keyword, which the
    // template expansion asks the product site about. A name that begins with "-" would read
    // as an option to the programs a picture is handed to (F7's program, the trigger).
    return FileHelpers::isUrl(line) || !line.startsWith(u'-');
}

QString queryValue(const QString &value)
{
    // Letters, digits and "-._~" stay as typed, so a plain keyword is sent exactly.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QStringList entries(const QByteArray &body)
{
    QStringList out;
    // A picture or other binary answer, or a web page (an error page of the site), is no list.
    if (body.isEmpty() || body.contains('\0') || body.trimmed().startsWith('<'))
        return out;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString &raw : QString::fromUtf8(body).split(lineBreak)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || !usable(line))
            continue;
        out << line;
        if (out.size() >= MaxEntries)
            break;
    }
    return out;
}

QString request(const QString &siteBase, const QString &keyword, bool kiosk, const QString &locale,
                const QString &region, const QString &group)
{
    QString id = keyword;
    id.remove(u' ');
    QString address = siteBase + QLatin1String(WebPath::Feed) + queryValue(id);
    if (kiosk) {
        address += QLatin1String(WebPath::FeedCountry) + queryValue(locale) + QLatin1String(WebPath::FeedRegion)
                   + queryValue(region) + QLatin1String(WebPath::FeedGroup) + queryValue(group);
    }
    return address;
}

} // namespace FeedText
