/*
 * Reads numbers out of text in two ways, a lenient scan of a leading number and a strict parse of
 * the whole text, and turns doubles back into whole numbers or text; the functions share no state.
 */
#include "base/Numbers.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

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
    // In the default rounding mode, 2.5 rounds to 2 and 40000 is clamped to 32767.
    return qint16(qBound(-32768.0, std::nearbyint(value), 32767.0));
}

std::optional<double> numericValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    // Below 1e15 a whole double converts exactly to qint64: 3.0 gives "3", and 0.1 gives "0.1".
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

std::optional<qint32> toInt32(double value)
{
    const double rounded = std::nearbyint(value);
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(rounded);
}

} // namespace Numbers
