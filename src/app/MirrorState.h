#pragma once
#include "content/ContentList.h"

#include <QDateTime>
#include <QString>

// The state one Dovodi window carries between events. The window owns it; each subsystem
// reads and writes the part it is given. Geometry values named ...Px are pixels, the rest
// of the window geometry is kept in twips (1/1440 inch).
struct MirrorState {
    // Start-up
    bool firstLoad = true;
    QDateTime loadTime;
    QString exeName;
    bool kioskMode = false;
    bool keywordExeMode = false;
    QString brandTitle;
    QString previousRunDay;
    QString mirrorVersion;
    QString computerName;
    QString userNameUpper;
    QString userInitials;
    QString tempPath;
    QString systemPath;
    QString siteBaseUrl;
    QString editorPath;
    QString locale;
    QString region;
    QString group;
    QString locationKey;
    QString keywordUrl;
    QString keyword;
    bool topMost = false;
    int instanceLockFile = -1;
    bool isClone = false;

    // Command-line options
    qint16 idleExitSeconds = 0;
    double posXPx = 0;
    double posYPx = 0;
    double fixedWidthPx = 0;
    double fixedHeightPx = 0;
    qint16 refreshMinutes = 0;
    bool slideHorizontal = false;
    bool slideVertical = false;
    QString actionWord;
    QString contentFolder;
    qint16 jpegQuality = 0;
    bool useFirefox = false;
    bool useSnapshotTool = false;

    // Display surface and mouse
    quint8 mouseMode = 0; // 1 draw, 2 move the window, 3 pan
    bool handMode = false;
    bool panMode = false;
    bool panDragging = false;
    double panStartX = 0;
    double panStartY = 0;
    bool penDown = false;
    qint16 picSizeState = 0; // 0 normal, 1 thumbnail, 2 logo
    int fullLeft = 0;
    int fullTop = 0;
    int thumbLeft = 0;
    int thumbTop = 0;
    bool savedSlideshow = false;
    bool MirrorTip = false;
    QString windowTag; // "FirstLoad" from the first fit until a download has centred the window

    // Window behaviours
    qint16 opacityStep = 0;
    bool translucent = false;
    bool hideOn = false;
    bool hideSavedSlideshow = false;

    // Pens
    qint16 penWidth = 2;
    qint16 penColourIndex = 0;
    bool colourLock = false;

    // Picture loading
    bool pictureReady = false;
    bool flagWindowUsed = false;

    // Content list and slideshow
    ContentList content;
    QString triggerCommand;
    bool slideshowOn = false;
    bool autoScroll = false;
    bool scrollingUp = false;
    qint16 slideDirection = 0;
    qint32 idleTicks = 0;
    QDateTime lastRefresh;
    bool feedMode = false;
    QString lastListName;

    // Keys
    bool textEntryMode = false;
    QString typedNumber;
    qint16 monitorNumber = 0;
    bool bothSlides = false;
    int savedPicWidth = 0;
    int savedPicHeight = 0;

    // Web and listener
    bool offlineMode = false;
    QString mirrorId;
    bool listening = false;
    QDateTime lastCommandTime;
};
