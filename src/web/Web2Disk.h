#pragma once
#include <QString>

// True when the folder exists or could be made, with every missing parent.
bool MakeFolderPath(const QString &folderPath);
