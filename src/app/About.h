#pragma once
#include <QDateTime>
#include <QRect>
#include <QString>

// What the About message tells about the window.
struct AboutFacts {
    QString version;        // major.minor.revision
    QString siteAddress;
    int currentIndex = 0;
    int lastIndex = 0;
    QString mainVersion;    // the main application's "Version"
    QString programFolder;
    QString commandLine;
    QRect geometryPx;
    qint64 processId = 0;
    quint64 windowId = 0;
    bool isClone = false;
    double runningDays = 0; // now - load time, in days
    QString source;
};

struct AboutText {
    QString title;
    QString text;
};

AboutText aboutText(const AboutFacts &facts);
// Days, hours, minutes and seconds of a duration given in days, separated by commas.
QString formatDuration(double days);
