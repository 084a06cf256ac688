#pragma once
#include <QElapsedTimer>
#include <QObject>

// Remembers when this program last saw a key or mouse event, for the idle time when the
// X server cannot tell it.
class InputWatch final : public QObject {
public:
    static InputWatch &instance();
    // Starts watching the application's events (once; later calls do nothing).
    void install();
    // Milliseconds since the last input seen, or since the start when there was none yet.
    qint64 idleMilliseconds() const { return m_sinceInput.elapsed(); }
    bool sawInput() const { return m_sawInput; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputWatch();
    QElapsedTimer m_sinceInput;
    bool m_installed = false;
    bool m_sawInput = false;
};
