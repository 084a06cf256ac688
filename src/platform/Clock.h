#pragma once
#include <QDateTime>

// The present local time and a millisecond tick count, behind an interface so tests can fix both.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds since an arbitrary start, wrapping at 32 bits like a system tick counter.
    virtual quint32 tickCount() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    quint32 tickCount() const override;
};
