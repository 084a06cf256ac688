/*
 * Builds the request bounds. The two presets differ only in body size, and both let an environment
 * variable cap the time-outs.
 */
#include "web/WebLimits.h"

#include <QtGlobal>

namespace {

WebOptions fromEnvironment(qint64 maxBytes)
{
    WebOptions o;
    o.maxBytes = maxBytes;
    bool ok = false;
    const int override = qEnvironmentVariableIntValue(WebLimits::TimeoutEnv, &ok);
    // With the variable at 3000, idle becomes min(10000, 3000) = 3000 and total becomes 3000.
    // Zero, negative or unreadable values keep the defaults.
    if (ok && override > 0)
        o = o.withTimeouts(qMin(o.idleTimeoutMs, override), override);
    return o;
}

} // namespace

WebOptions WebOptions::forFiles()
{
    return fromEnvironment(WebLimits::FileBodyBytes);
}

WebOptions WebOptions::forTexts()
{
    return fromEnvironment(WebLimits::TextBodyBytes);
}

WebOptions WebOptions::withTimeouts(int idleMs, int totalMs) const
{
    WebOptions o = *this;
    o.totalTimeoutMs = qMax(1, totalMs);
    // Total is at least 1 ms and idle never exceeds it: withTimeouts(5000, 2000) gives idle 2000
    // and total 2000.
    o.idleTimeoutMs = qBound(1, idleMs, o.totalTimeoutMs);
    return o;
}
