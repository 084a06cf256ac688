#pragma once
#include <QDate>
#include <QString>

// Where the snapshot of an address is written, and the copies made of it. The main
// application and other windows find snapshots by these names, so they are kept exactly.
namespace SnapshotNames {

// The address as names are made from it: one trailing "/" dropped, then lower case, so the
// same page always gets the same name however it was typed.
QString cleanAddress(const QString &address);
// The file name of a cleaned address: the host, with "_" and the MD5 of the address when the
// address is more than the bare host; every "." made "_"; the suffix (which brings its own
// leading "_"); ".jpg". A local file has no host, so its name begins with "_".
QString fileName(const QString &cleanedAddress, const QString &suffix);
// contentFolder/KPic_<name>, with exactly one "_" after "KPic"; a full-page snapshot goes into
// the content folder's "FullPage" folder.
QString outputPath(const QString &contentFolder, const QString &cleanedAddress, const QString &suffix,
                   bool fullPage);
// The latest snapshot of this computer, beside the output.
QString latestCopyPath(const QString &outputPath, const QString &computerName);
// The day's archive folder beside the output: Archives/YYYYMMDD.
QString dayArchiveFolder(const QString &outputPath, const QDate &day);
// A local HTML file's own snapshot: the same name with ".jpg", beside it.
QString besideHtmlPath(const QString &htmlFile);

} // namespace SnapshotNames
