#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The program's command line: one text of options and a target. Each option has its own
// search rule and is cut out of the line where it is found; what remains is the target.
namespace CommandLine {

// The arguments as one line, the way they would have arrived on the desktop the main
// application comes from: joined by single spaces, each argument holding a space quoted.
QString join(const QStringList &arguments);

// Finds 'find' in source from startPos (1-based, any letter case) and returns the text
// after it up to 'end'; an empty 'end' gives the rest of the line. foundPos receives the
// 1-based position found and stays unchanged when nothing is found.
QString extractText(const QString &source, const QString &find, const QString &end, int startPos,
                    qint32 &foundPos, bool excludeFind);

// The screen-saver and kiosk words, tested on the untouched line.
bool isKioskLine(const QString &line);

// A web address holding "%Korva%": the keyword address template.
bool isKeywordTemplate(const QString &line);

// "+day", "+time", "+hour": the date suffix of snapshots; empty when none is given.
QString takeDateSuffix(QString &line, const QDateTime &now);

// What the second group of options sets.
struct Options {
    bool startSlideshow = false;
    bool slideHorizontal = false;
    bool slideVertical = false;
    std::optional<qint16> refreshMinutes;
    int mouseModeOption = 0;
    bool subfolderSearch = false;
    QString actionWord;
    QString contentFolder;
    bool idleGiven = false;
    qint16 idleExitSeconds = 0;
    std::optional<double> posXPx, posYPx;
    std::optional<double> fixedWidthPx, fixedHeightPx;
    std::optional<qint16> jpegQuality;
};

// "+slideshow2" to "iq=", in their fixed order, each cut out of the line.
Options takeOptions(QString &line);

// A line that begins with "web": snapshot the address and end.
struct WebSnapshot {
    QString address;
    bool useSnapshotTool = false;
    bool useFirefox = false;
};
std::optional<WebSnapshot> webSnapshot(const QString &line);

} // namespace CommandLine
