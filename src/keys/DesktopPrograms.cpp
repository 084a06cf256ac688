/*
 * Starts desktop programs on a file or on the help page, each through the process launcher, which
 * gets the program and its arguments as separate pieces. Every file command first checks with
 * isExistingFile, so a missing path or a folder starts nothing. The painter's command comes from
 * the programs file when that holds a non-blank value, else from the first candidate on the search
 * path. showInFileManager picks its road by whether a session bus looks reachable: a FileManager1
 * call through dbus-send, or xdg-open on the file's folder. Each start answers what the launcher
 * answers.
 */
#include "keys/DesktopPrograms.h"

#include "keys/KeysLog.h"

#include "config/MeetingPoints.h"
#include "config/ProfileFile.h"
#include "platform/ProcessLauncher.h"
#include "sysinfo/SystemInfo.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

bool DesktopPrograms::isExistingFile(const QString &path)
{
    // An empty path is turned away before QFileInfo sees it, and isFile also rejects a folder.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString DesktopPrograms::helpAddress(const QString &productSite)
{
    // Only spaces are encoded: for a site "a b", the address becomes "a%20b" followed by the
    // encoded help path.
    QString address = productSite + QLatin1String(WebPath::Help);
    return address.replace(u' ', QLatin1String("%20"));
}

QString DesktopPrograms::programsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/korva/programs.ini");
}

const QStringList &DesktopPrograms::painterCandidates()
{
    // The order is the order of preference: painterCommand takes the first one found, so a desktop
    // with both kolourpaint and gimp gets kolourpaint.
    static const QStringList candidates{QStringLiteral("kolourpaint"), QStringLiteral("pinta"),
                                        QStringLiteral("gimp"), QStringLiteral("mtpaint")};
    return candidates;
}

QString DesktopPrograms::painterCommand()
{
    ProfileFile file(programsFilePath());
    // A value of blanks alone counts as unset; a set value is returned trimmed and may carry
    // arguments, which startPainter splits.
    if (const auto configured = file.readString(QStringLiteral("Programs"), QStringLiteral("Painter"));
        configured && !configured->trimmed().isEmpty())
        return configured->trimmed();
    // The bare name is returned, not the path findExecutable found, so the launcher resolves it
    // again.
    for (const QString &name : painterCandidates())
        if (!QStandardPaths::findExecutable(name).isEmpty())
            return name;
    return {};
}

bool DesktopPrograms::startPainter(const QString &file)
{
    if (!isExistingFile(file))
        return false;
    // Splitting lets a configured line hold arguments: "gimp -n" gives program "gimp" and
    // arguments "-n" and then the file, always last.
    QStringList pieces = ProcessLauncher::splitCommandLine(painterCommand());
    if (pieces.isEmpty()) {
        qCInfo(keysLog) << "no painting program is set or installed";
        return false;
    }
    const QString program = pieces.takeFirst();
    return m_launcher.start(program, pieces << file, WindowStyle::NormalFocus);
}

bool DesktopPrograms::startEditor(const QString &editorPath, const QString &file)
{
    if (!isExistingFile(file))
        return false;
    // An empty first piece is rejected as well as an empty list. "/OE" is put before the file,
    // which stays the last argument.
    QStringList pieces = ProcessLauncher::splitCommandLine(editorPath);
    if (pieces.isEmpty() || pieces.first().isEmpty())
        return false;
    const QString program = pieces.takeFirst();
    return m_launcher.start(program, pieces << QStringLiteral("/OE") << file, WindowStyle::MinimizedFocus);
}

bool DesktopPrograms::sessionBusReachable() const
{
    // A set bus address is taken as reachable without testing it; otherwise the socket "bus" under
    // XDG_RUNTIME_DIR has to exist.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QLatin1String("/bus"));
}

bool DesktopPrograms::showInFileManager(const QString &file)
{
    if (!isExistingFile(file))
        return false;
    const QFileInfo info(file);
    // This road opens the folder holding the file, without selecting the file in it.
    if (!sessionBusReachable())
        return m_launcher.start(QStringLiteral("xdg-open"), {info.absolutePath()}, WindowStyle::NormalFocus);
    // dbus-send splits an array at commas; a comma in the address is written encoded.
    QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    uri.replace(u',', QLatin1String("%2C"));
    // ShowItems takes an array of URIs and a startup id; the closing "string:" sends that id
    // empty.
    return m_launcher.start(QStringLiteral("dbus-send"),
                            {QStringLiteral("--session"), QStringLiteral("--dest=org.freedesktop.FileManager1"),
                             QStringLiteral("--type=method_call"), QStringLiteral("/org/freedesktop/FileManager1"),
                             QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                             QLatin1String("array:string:") + uri, QStringLiteral("string:")},
                            WindowStyle::NormalFocus);
}

bool DesktopPrograms::openHelp(const QString &productSite)
{
    // With no default browser known, nothing is started.
    const DefaultBrowser browser = m_system.defaultBrowser();
    if (browser.path.isEmpty())
        return false;
    return m_launcher.start(browser.path, {helpAddress(productSite)}, WindowStyle::MinimizedFocus);
}
