#include "app/WindowRegistry.h"

#include "app/MirrorWindow.h"
#include "config/ConfigLog.h"
#include "reflection/ReflectionLog.h"

#include <cstdlib>
#include <utility>

namespace {
// The registry whose windows are open; none once main() has let it go.
WindowRegistry *openRegistry = nullptr;
} // namespace

WindowRegistry::WindowRegistry(MirrorServices services) : m_services(std::move(services)) {}

WindowRegistry::~WindowRegistry()
{
    if (openRegistry == this)
        openRegistry = nullptr;
    for (const QPointer<MirrorWindow> &clone : std::as_const(m_clones))
        delete clone.data();
    delete m_first.data();
}

MirrorWindow *WindowRegistry::openFirst(const QString &commandLine)
{
    m_commandLine = commandLine;
    auto *window = new MirrorWindow(m_services, *this);
    if (!window->controller().load(commandLine)) {
        delete window;
        return nullptr;
    }
    m_first = window;
    guardProcessEnd();
    return window;
}

void WindowRegistry::guardProcessEnd()
{
    openRegistry = this;
    // exit() runs its handlers in the reverse order of their making, static objects'
    // destructors included: registered once the start has read and written the settings,
    // the handler runs while what it uses still stands. The logging categories its writes
    // may use are made now for the same reason.
    configLog();
    reflectionLog();
    static const bool registered = std::atexit(&WindowRegistry::endWithProcess) == 0;
    Q_UNUSED(registered)
}

void WindowRegistry::endWithProcess()
{
    // Only when exit() comes from inside the running program: after main() has returned the
    // registry is gone, and the ending that returned has done what it meant to.
    WindowRegistry *registry = std::exchange(openRegistry, nullptr);
    if (!registry)
        return;
    for (const QPointer<MirrorWindow> &clone : std::as_const(registry->m_clones))
        if (clone)
            clone->controller().processEnding();
    if (registry->m_first)
        registry->m_first->controller().processEnding();
}

MirrorWindow *WindowRegistry::openClone(const QString &source)
{
    auto *clone = new MirrorWindow(m_services, *this, true);
    clone->setAttribute(Qt::WA_DeleteOnClose);
    if (!clone->controller().load(QString())) {
        delete clone;
        return nullptr;
    }
    clone->controller().showAsClone(source);
    m_clones.append(clone);
    // A widget announces its end while it is still being taken apart, before its guards
    // clear: count it out once it is gone.
    connect(clone, &QObject::destroyed, this, &WindowRegistry::forgetClosedClones, Qt::QueuedConnection);
    clone->show();
    emit cloneCountChanged(cloneCount());
    return clone;
}

void WindowRegistry::forgetClosedClones()
{
    m_clones.removeIf([](const QPointer<MirrorWindow> &clone) { return clone.isNull(); });
    emit cloneCountChanged(cloneCount());
}

int WindowRegistry::cloneCount() const
{
    int count = 0;
    for (const QPointer<MirrorWindow> &clone : m_clones)
        count += clone.isNull() ? 0 : 1;
    return count;
}
