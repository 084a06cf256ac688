// Snapshot names made from addresses as the clipboard, a command file or a list of pages
// hands them over: whatever the address holds, its snapshot, the computer's latest copy and
// the day's archive land in the content folder (or its FullPage folder) under a name of one
// part that begins "KPic_" and ends ".jpg", letter case never changes the name, and its
// failure stays one line of five fields in the error log.
#include "FuzzInput.h"
#include "snapshot/SnapshotLog.h"
#include "snapshot/SnapshotNames.h"

namespace {
const QString ContentFolder = QStringLiteral("/srv/content");

bool oneNameIn(const QString &path, const QString &folder)
{
    if (!path.startsWith(folder + u'/'))
        return false;
    const QString name = path.mid(folder.size() + 1);
    return !name.isEmpty() && !name.contains(u'/') && name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString address = fuzzText(data, size).trimmed();
    const QString cleaned = SnapshotNames::cleanAddress(address);
    if (SnapshotNames::cleanAddress(address.toUpper()) != cleaned && address.toUpper().toLower() == address.toLower())
        __builtin_trap(); // letter case never changes the name

    for (const bool fullPage : {false, true}) {
        for (const QString &suffix : {QString(), QStringLiteral("_20261213")}) {
            const QString output = SnapshotNames::outputPath(ContentFolder, cleaned, suffix, fullPage);
            const QString folder = fullPage ? ContentFolder + QLatin1String("/FullPage") : ContentFolder;
            const QString name = output.mid(folder.size() + 1);
            if (!oneNameIn(output, folder) || !name.startsWith(QLatin1String("KPic_")) || !name.endsWith(QLatin1String(".jpg")))
                __builtin_trap();
            if (!oneNameIn(SnapshotNames::latestCopyPath(output, QStringLiteral("TESTBOX")), folder))
                __builtin_trap();
            const QString archive = SnapshotNames::dayArchiveFolder(output, QDate(2026, 12, 13));
            if (archive != folder + QLatin1String("/Archives/20261213"))
                __builtin_trap();
        }
    }

    // A local page's own snapshot lies beside it.
    const QString page = QStringLiteral("/srv/pages/") + address.section(u'/', -1);
    if (!page.endsWith(u'/') && !oneNameIn(SnapshotNames::besideHtmlPath(page), QStringLiteral("/srv/pages")))
        __builtin_trap();

    const QString line = SnapshotLog::line(QStringLiteral("TESTBOX"), QDateTime(QDate(2026, 12, 13), QTime(9, 30)),
                                           cleaned, 4, address);
    if (line.contains(u'\n') || line.contains(u'\r') || line.count(u'\t') != 4)
        __builtin_trap(); // one failure, one line of five fields
    return 0;
}
