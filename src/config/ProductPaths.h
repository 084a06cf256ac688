#pragma once
#include <QString>

class SettingsStore;

// Where the program's own and shared files lie.
namespace ProductPaths {
// The product folder: $KORVA_HOME when set, else $XDG_DATA_HOME/Korva. It stands where
// the main application keeps its drive of content, flags and tools.
QString productFolder();
// The content folder used when neither the command line nor the share's INI names one.
QString defaultContentFolder();
// The shared folder as set, without a trailing slash ("" when unset).
QString share(const SettingsStore &store);
// A file or folder below the shared folder; empty while no share is set, so that nothing is
// ever read from or written to the root or the current folder in its stead.
QString inShare(const SettingsStore &store, const QString &name);
} // namespace ProductPaths
