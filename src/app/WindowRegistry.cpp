#include "app/WindowRegistry.h"

#include "app/MirrorWindow.h"

WindowRegistry::WindowRegistry(MirrorServices services) : m_services(std::move(services)) {}

WindowRegistry::~WindowRegistry()
{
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
    return window;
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
