/*
 * Passes pictures between this window, the share folder and other programs. reflectImage and
 * lookAtThis copy a picture into the share, or download a web picture there, under names built by
 * reflectTarget and lookTarget; local copies go through copyOver. takeALook brings that look
 * picture back. carbonCopy and sendToApp start programs, with the picture as a single argument.
 * reflectImage, lookAtThis and takeALook first ask share() for the folder, which logs when none is
 * set. The Navigator supplies and receives the current entry; SharingHost supplies focus, variable
 * filling and prompts.
 */
#include "reflection/Sharing.h"

#include "base/FileHelpers.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "config/SettingsStore.h"
#include "config/StartupFacts.h"
#include "config/ShareIni.h"
#include "content/Navigator.h"
#include "platform/ProcessLauncher.h"
#include "reflection/ReflectionLog.h"
#include "web/VariableHelpers.h"
#include "web/WebClient.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

Sharing::Sharing(SharingServices services, Navigator &navigator, SharingHost &host, const StartupFacts &facts,
                 QString programPath)
    : m_services(services), m_navigator(navigator), m_host(host), m_facts(facts),
      m_programPath(std::move(programPath))
{
}

QString Sharing::share() const
{
    // Empty when no share is set; each caller returns at once in that case.
    const QString folder = ProductPaths::share(m_services.settings);
    if (folder.isEmpty())
        qCInfo(reflectionLog) << "no share is set (Dovodi.Share): nothing is passed on";
    return folder;
}

QString Sharing::reflectTarget(const QString &share, const QString &computerName, const QString &file,
                               const QString &stampPart)
{
    if (FileHelpers::isUrl(file) || file.contains(computerName))
        return share + u'/' + computerName + stampPart + QLatin1String(".jpg");
    // A picture from elsewhere: with the stamp flag it keeps its own name, and no stamp.
    QString name = stampPart.isEmpty() ? computerName : FileHelpers::fileNameOnly(file, true);
    name.remove(QLatin1String("KPic_"));
    return share + u'/' + name + QLatin1String(".jpg");
}

QString Sharing::lookTarget(const QString &share, const QString &unique)
{
    // A non-empty unique adds a folder level: "7" gives "<share>/<LookPrefix>/7.jpg"; empty gives
    // "<share>/<LookPrefix>.jpg".
    const QString part = unique.isEmpty() ? QString() : u'/' + unique;
    return share + u'/' + QLatin1String(ShareFile::LookPrefix) + part + QLatin1String(".jpg");
}

// Others may be reading the target: they see the old picture or the new one, never half.
bool Sharing::copyOver(const QString &from, const QString &to)
{
    // The process id keeps two processes writing the same target from sharing one part file.
    const QString part = to + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    // A leftover part is removed because QFile::copy fails when its destination exists.
    QFile::remove(part);
    if (!QFile::copy(from, part)) {
        qCInfo(reflectionLog).noquote() << "cannot copy" << from << "to" << to;
        return false;
    }
    // The part file sits in the target's folder, so rename replaces the target in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(part);
        qCInfo(reflectionLog).noquote() << "cannot replace" << to;
        return false;
    }
    return true;
}

void Sharing::reflectImage(const QString &file, bool timeStamp)
{
    const QString folder = share();
    if (folder.isEmpty())
        return;
    const QString source = file.isEmpty() ? m_navigator.currentSource() : file;
    // The leading :: reaches the free timeStamp function past the bool parameter of the same name.
    // The result is "_" followed by the stamp.
    const QString stampPart = timeStamp ? u'_' + ::timeStamp(m_services.clock) : QString();
    const QString target = reflectTarget(folder, m_facts.computerName, source, stampPart);
    // A web picture is downloaded straight into the target, not through copyOver.
    if (FileHelpers::isUrl(source)) {
        if (!m_services.web.downloadToFile(source, target))
            qCInfo(reflectionLog).noquote() << "cannot reflect a web picture to" << target;
        return;
    }
    // A local source that is missing is skipped without a log line.
    if (source.isEmpty() || !FileHelpers::fileFound(source))
        return;
    copyOver(source, target);
}

void Sharing::carbonCopy(const QString &file)
{
    // An empty file means the current entry.
    const QString source = file.isEmpty() ? m_navigator.currentSource() : file;
    // The picture is one argument of our own program: no shell ever reads it.
    if (!m_services.launcher.start(m_programPath, {source}, WindowStyle::NormalNoFocus))
        return;
    // Focus is taken back only after the program has started.
    m_host.keepFocus();
}

void Sharing::lookAtThis(const QString &file, const QString &unique)
{
    const QString folder = share();
    if (folder.isEmpty())
        return;
    const auto filled = m_host.fillVariables(file);
    // When the host cannot fill the variables, nothing is published.
    if (!filled)
        return;
    // The current entry passed in keeps its filled form, as the look picture was made from it.
    if (!file.isEmpty() && file == m_navigator.currentSource())
        m_navigator.setCurrentSource(*filled);
    const QString target = lookTarget(folder, unique);
    if (FileHelpers::isUrl(*filled)) {
        if (!m_services.web.downloadToFile(*filled, target))
            qCInfo(reflectionLog).noquote() << "cannot publish a web picture to" << target;
    } else if (!filled->isEmpty() && FileHelpers::fileFound(*filled)) {
        copyOver(*filled, target);
    }
}

void Sharing::takeALook(const QString &, const QString &unique)
{
    const QString folder = share();
    if (folder.isEmpty())
        return;
    const QString look = lookTarget(folder, unique);
    const ContentList &list = m_navigator.list();
    // When the list's last index is not 0, the look picture opens in a carbon-copy window; at 0,
    // it replaces the only entry.
    if (list.lastIndex != 0) {
        carbonCopy(look);
        return;
    }
    // A list of one: its entry becomes the look picture, and shows it.
    m_navigator.setSourceAt(list.lastIndex, look);
    m_navigator.showCurrent();
}

void Sharing::sendToApp(const QString &fileOrList)
{
    const ShareIni ini(m_services.settings);
    const QString settings = QLatin1String(ShareIniKey::Settings);
    // The program may be written with words of its own; the picture stays one argument and
    // the parameters follow it, so nothing in a picture's name can add a command.
    QStringList program =
        ProcessLauncher::splitCommandLine(ini.readProgram(settings, QLatin1String(ShareIniKey::AppSend)));
    // With no program word, or an empty first word, nothing is started.
    if (program.isEmpty() || program.first().isEmpty()) {
        qCInfo(reflectionLog) << "no program to send to in the share's" << ShareIniKey::AppSend;
        return;
    }
    // The program's own extra words come first, then the file or list as one argument, then the
    // parameter words. A program setting "viewer --fast" and a parameter setting "-q" start
    // "viewer" with "--fast", the file, then "-q".
    QStringList arguments = program.mid(1);
    arguments << fileOrList;
    arguments << ProcessLauncher::splitCommandLine(ini.readProgram(settings, QLatin1String(ShareIniKey::AppParam)));
    m_services.launcher.start(program.first(), arguments, WindowStyle::NormalNoFocus);
}

QString Sharing::outputImages()
{
    // The list writes its output into the temp path from the startup facts.
    return m_navigator.list().outputImages(m_facts.tempPath);
}

void Sharing::setNetworkShare()
{
    const QString key = QLatin1String(Setting::Share);
    const auto answer = m_host.promptText(QStringLiteral("Enter path for reflecting image content"),
                                          QStringLiteral("KORVA Dovodi Share Path"), m_services.settings.value(key));
    // A cancelled or blank answer leaves the setting as it was; any other answer is stored
    // untrimmed.
    if (answer && !answer->trimmed().isEmpty())
        m_services.settings.setValue(key, *answer);
}
