#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT end the program in order rather than at once: the signal handler only
// writes a byte into a pipe, and the event loop turns it into endRequested(), so the program
// can give up its waits and remove its temporary files on the way out. A second signal of
// the same kind ends the program at once, as without this object.
class EndSignals final : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals &) = delete;
    EndSignals &operator=(const EndSignals &) = delete;

    // A signal has arrived (and endRequested() was emitted).
    bool requested() const { return m_requested; }

signals:
    void endRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
};
