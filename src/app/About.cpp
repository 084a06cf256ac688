/*
 * Turns the window's facts into the About message's title and text. formatDuration splits a span
 * of days into whole days, hours, minutes and seconds, and aboutText uses it for the running time.
 * aboutText joins fixed lines and the facts with newlines, cuts the command line to 30 characters
 * and the source to its last 50, and adds the source's modification day and size only when it
 * names an existing file.
 */
#include "app/About.h"

#include "base/TextStamps.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

QString formatDuration(double days)
{
    // Each part is the floor of the span in its unit, taken modulo the next larger unit: 1.5 days
    // gives floor(36) % 24 = 12 hours, so the result is "1,12,0,0".
    const float d = float(days);
    const long whole = long(std::floor(d));
    const long hours = long(std::floor(24.0f * d)) % 24;
    const long minutes = long(std::floor(1440.0f * d)) % 60;
    const long seconds = long(std::floor(86400.0f * d)) % 60;
    return QStringLiteral("%1,%2,%3,%4").arg(whole).arg(hours).arg(minutes).arg(seconds);
}

AboutText aboutText(const AboutFacts &f)
{
    AboutText about;
    about.title = QStringLiteral("Korva Dovodi ") + f.version + QStringLiteral(" Pro ");
    QStringList lines;
    // Both indices are shown one-based, so indices 0 and 4 read "Images:1/5".
    lines << QStringLiteral("Welcome to KORVA Dovodi ")
          << QStringLiteral("What you see is a reflection of what you do not see")
          << QStringLiteral("Use F8 from KORVA to reflect images to the Dovodi") << QString()
          << QStringLiteral("For more information visit ") + f.siteAddress
          << QStringLiteral("Images:%1/%2").arg(f.currentIndex + 1).arg(f.lastIndex + 1) << QString()
          << QStringLiteral("KORVA Version: ") + f.mainVersion << QStringLiteral("Exe Path:") + f.programFolder
          << QStringLiteral("Cmd Line:") + f.commandLine.left(30)
          << QStringLiteral("XY Pos :%1,%2 / Width x Height :%3x%4")
                 .arg(f.geometryPx.x())
                 .arg(f.geometryPx.y())
                 .arg(f.geometryPx.width())
                 .arg(f.geometryPx.height())
          << QStringLiteral("Dovodi ID:%1-%2").arg(f.processId).arg(f.windowId)
          << (f.isClone ? QStringLiteral("CLONE") : QString())
          << QStringLiteral("Running for :") + formatDuration(f.runningDays) << f.source.right(50);
    const QFileInfo file(f.source);
    if (!f.source.isEmpty() && file.isFile()) {
        const QDateTime modified = file.lastModified();
        lines << QStringLiteral("Last Modified:") + QLocale::system().dayName(modified.date().dayOfWeek(), QLocale::ShortFormat)
                     + u',' + displayDateTime(modified)
              << QStringLiteral("File Size:%1 KB").arg(file.size() / 1024);
    }
    lines << QString();
    about.text = lines.join(u'\n');
    return about;
}
