/*
 * Helpers for the template variables: date stamps from the clock, bounded random draws and the
 * root of a path. Both draw functions go through drawFraction, which keeps the fraction in [0, 1)
 * so a scaled floor never passes the upper bound.
 */
#include "web/VariableHelpers.h"

#include "platform/Clock.h"
#include "platform/RandomSource.h"

#include <cmath>

QString timeStamp(const Clock &clock)
{
    return clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QString dayStamp(const Clock &clock)
{
    return clock.now().toString(QStringLiteral("yyyyMMdd"));
}

namespace {

// A single-precision fraction, as the draws have always been made; never 1.
float drawFraction(RandomSource &random)
{
    const float r = float(random.fraction());
    // Narrowing to float can turn a double just below 1 into 1.0f. The largest float below 1 takes
    // its place, and negative values clamp to 0.
    return r < 1.0f ? qMax(r, 0.0f) : std::nextafter(1.0f, 0.0f);
}

} // namespace

int randomDigit(RandomSource &random)
{
    return int(std::floor(double(drawFraction(random)) * 10.0));
}

int randomNumber(RandomSource &random, int lower, int upper)
{
    const double span = double(upper) - double(lower) + 1.0;
    // For lower 1 and upper 6 the span is 6: a fraction of 0.999 gives floor(5.994 + 1) = 6, and
    // 0.0 gives 1.
    return int(std::floor(double(drawFraction(random)) * span + double(lower)));
}

QString rootPath(const QString &path)
{
    if (path.startsWith(QLatin1String("//"))) {
        int slashes = 0;
        // In "//srv/share/dir" the fourth slash is at index 11, so left(11) gives "//srv/share".
        for (qsizetype i = 0; i < path.size(); ++i)
            if (path.at(i) == u'/' && ++slashes == 4)
                return path.left(i);
        return {};
    }
    if (path.startsWith(u'/'))
        return QStringLiteral("/");
    return {};
}
