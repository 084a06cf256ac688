#pragma once
#include <QDateTime>
#include <QString>

// What start-up learns about this run: who and where we are, how the program was started
// and the options of its command line. Start-up alone writes it; every subsystem of the
// window reads it afterwards. Values that change while the window runs (the slide flags,
// a fixed size, refresh minutes) are only the starting values of their owners here.
struct StartupFacts {
    QDateTime loadTime;
    QString exeName;
    bool kioskMode = false;
    bool keywordExeMode = false;
    bool isClone = false;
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
    // The keyword panel's status line, as start-up leaves it when it finishes.
    QString keywordStatus;

    // Command-line options. Geometry values named ...Px are pixels.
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

    bool placedByOption() const { return posXPx != 0 && posYPx != 0; }
};
