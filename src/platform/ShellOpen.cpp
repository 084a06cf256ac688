#include "platform/ShellOpen.h"

#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QRegularExpression>

bool XdgShellOpen::open(const QString &target)
{
    if (target.trimmed().isEmpty())
        return false;
    return m_launcher.start(QStringLiteral("xdg-open"), {target}, WindowStyle::NormalFocus);
}

bool ShellOpen::openDocument(const QString &document, const QString &workingFolder)
{
    if (document.trimmed().isEmpty())
        return false;
    // An address (a scheme such as "http:" or "mailto:") is never a name in the folder.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const bool relative = QDir::isRelativePath(document) && !scheme.match(document).hasMatch();
    if (relative && !workingFolder.trimmed().isEmpty())
        return open(QDir(workingFolder).filePath(document));
    return open(document);
}
