#include "base/Numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace Numbers {

double leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)?)"));
    const QString n = number.match(text).captured(1);
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? v : 0.0;
}

qint16 roundToInt16(double value)
{
    return qint16(qBound(-32768.0, std::nearbyint(value), 32767.0));
}

} // namespace Numbers
