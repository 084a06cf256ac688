#include "base/ProgramModules.h"

#include "base/BaseLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dlfcn.h>

#include <mutex>

namespace ProgramModules {

QString folder()
{
    // The program's own file, not argv[0]: the start may have come through a link or PATH.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QDir::cleanPath(QFileInfo(program).absolutePath() + u'/' + QLatin1String(KORVA_MODULES_FROM_PROGRAM));
}

void *entry(const char *module, const char *name)
{
    static std::mutex lock;
    static QHash<QByteArray, void *> loaded;
    const std::lock_guard guard(lock);
    auto found = loaded.constFind(module);
    if (found == loaded.constEnd()) {
        const QByteArray path = QFile::encodeName(folder() + QStringLiteral("/lib%1.so").arg(QLatin1String(module)));
        // Never unloaded: Qt objects the module made may outlive any one caller.
        void *handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            qCWarning(baseLog, "Cannot load %s: %s", path.constData(), dlerror());
        found = loaded.insert(module, handle);
    }
    if (!*found)
        return nullptr;
    void *symbol = dlsym(*found, name);
    if (!symbol)
        qCWarning(baseLog, "The module %s lacks %s", module, name);
    return symbol;
}

} // namespace ProgramModules
