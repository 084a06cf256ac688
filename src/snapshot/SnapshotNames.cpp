/*
 * Turns a cleaned address into the snapshot's file name and output path, and derives the latest
 * copy, the day's archive folder and an HTML file's own picture from paths.
 */
#include "snapshot/SnapshotNames.h"

#include "base/FileHelpers.h"
#include "web/Md5.h"
#include "web/WebAddress.h"

namespace SnapshotNames {

QString cleanAddress(const QString &address)
{
    QString cleaned = address;
    // Only one slash goes: "a.org//" becomes "a.org/".
    if (cleaned.endsWith(u'/'))
        cleaned.chop(1);
    return cleaned.toLower();
}

QString fileName(const QString &cleanedAddress, const QString &suffix)
{
    const QString host = domainOf(cleanedAddress);
    // Only the last three characters are compared: a path that happens to end like its host
    // is taken for the bare host.
    const bool bareHost = cleanedAddress.right(3) == host.right(3) || cleanedAddress.endsWith(u'/');
    QString stem = bareHost ? host : host + u'_' + md5Hex(cleanedAddress);
    // Dots are replaced in the stem only, after the MD5 is added; the suffix and ".jpg" come
    // afterwards and keep theirs.
    stem.replace(u'.', u'_');
    return stem + suffix + QLatin1String(".jpg");
}

QString outputPath(const QString &contentFolder, const QString &cleanedAddress, const QString &suffix,
                   bool fullPage)
{
    const QString name = fileName(cleanedAddress, suffix);
    const QString file = name.startsWith(u'_') ? QLatin1String("KPic") + name : QLatin1String("KPic_") + name;
    return contentFolder + (fullPage ? QLatin1String("/FullPage/") : QLatin1String("/")) + file;
}

QString latestCopyPath(const QString &outputPath, const QString &computerName)
{
    // The computer name goes in unchanged, so a name with dots or blanks keeps them.
    return FileHelpers::filePathOnly(outputPath) + QLatin1String("/KPic_") + computerName + QLatin1String(".jpg");
}

QString dayArchiveFolder(const QString &outputPath, const QDate &day)
{
    return FileHelpers::filePathOnly(outputPath) + QLatin1String("/Archives/") + day.toString(QStringLiteral("yyyyMMdd"));
}

QString besideHtmlPath(const QString &htmlFile)
{
    const QString name = FileHelpers::fileNameOnly(htmlFile);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last dot ends the name: "a.b.html" gives "a.b.jpg", and "page" without a dot gives
    // "page.jpg".
    return FileHelpers::filePathOnly(htmlFile) + u'/' + (dot < 0 ? name : name.left(dot)) + QLatin1String(".jpg");
}

} // namespace SnapshotNames
