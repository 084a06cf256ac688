/*
 * Hands a target to xdg-open through the launcher; a blank target starts nothing and returns
 * false.
 */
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

