/*
 * Makes a folder and its missing parents on demand, reporting whether the folder exists
 * afterwards.
 */
#include "web/Web2Disk.h"

#include <QDir>
#include <QFileInfo>

bool makeFolderPath(const QString &folderPath)
{
    if (folderPath.isEmpty())
        return false;
    if (QFileInfo(folderPath).isDir())
        return true;
    // mkpath's own result is ignored and the folder is checked again, so a folder made meanwhile
    // by another process still counts.
    QDir().mkpath(folderPath);
    return QFileInfo(folderPath).isDir();
}
