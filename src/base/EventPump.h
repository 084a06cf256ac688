#pragma once
#include <QElapsedTimer>

// Lets pending window events run from inside a long loop, but only every so often: often
// enough that the window answers keys and repaints, rarely enough that a scan of a hundred
// thousand entries is not slowed down by it. Event handlers may run from tick(), so the
// loop must not hold references into data those handlers can change.
class EventPump {
public:
    EventPump();
    void tick()
    {
        if (m_sinceRun.elapsed() >= s_intervalMs)
            run();
    }
    void run();

    // Tests set 0 to run pending events after every single entry.
    static void setIntervalMs(int ms) { s_intervalMs = ms; }

private:
    QElapsedTimer m_sinceRun;
    static inline int s_intervalMs = 30;
};
