#pragma once
#include <QString>

// True when the folder exists or could be made, with every missing parent.
bool makeFolderPath(const QString &folderPath);
