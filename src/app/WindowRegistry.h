#pragma once
#include "app/MirrorController.h"

#include <QList>
#include <QObject>
#include <QPointer>

class MirrorWindow;

// The process's windows: the first one and the clones opened from any of them. Each is a
// top-level window of its own, so closing one never takes another with it. When the process
// ends without a close (Qt's X11 platform calls exit() once its display has gone away), the
// windows still give back what a close gives back to other programs, before it ends.
class WindowRegistry final : public QObject {
    Q_OBJECT
public:
    explicit WindowRegistry(MirrorServices services);
    ~WindowRegistry() override;

    // Builds the first window and runs its start-up; nullptr when the program is to end.
    MirrorWindow *openFirst(const QString &commandLine);
    // A further window on the source, beside the one that asked.
    MirrorWindow *openClone(const QString &source);
    int cloneCount() const;
    // The process's command line, as the first window was started with: every window's
    // About shows it.
    const QString &commandLine() const { return m_commandLine; }

signals:
    void cloneCountChanged(int count);

private:
    void forgetClosedClones();
    // From the first window's start on, an exit() of the process lets the windows' ends run.
    void guardProcessEnd();
    static void endWithProcess();

    MirrorServices m_services;
    QString m_commandLine;
    QPointer<MirrorWindow> m_first;
    QList<QPointer<MirrorWindow>> m_clones;
};
