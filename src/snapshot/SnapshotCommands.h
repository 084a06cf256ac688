#pragma once
#include <QString>

// Web page snapshots: an address or a local HTML file becomes a JPEG picture in the content
// folder. Sizes are pixels; 0 takes the default (1024 by 768), both below 0 the full page.
class SnapshotCommands {
public:
    virtual ~SnapshotCommands() = default;
    // With silent false the address is the clipboard's text, whatever is passed, and the
    // picture is shown in the window. True when the snapshot was made.
    virtual bool reflectUrl(const QString &address, bool silent, const QString &suffix, int heightPx, int widthPx,
                            bool useFirefox) = 0;
    // Each line of the list file, one after the other.
    virtual bool reflectUrlList(const QString &listFile, bool silent, const QString &suffix, int heightPx,
                                int widthPx, bool useFirefox) = 0;
};
