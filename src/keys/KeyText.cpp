/*
 * Converts between typed text and numbers for the key map. numericValue parses with the C locale,
 * so "." is the decimal point whatever the user's locale; numberText writes whole values as plain
 * digits; toInt32 rounds and range-checks.
 */
#include "keys/KeyText.h"

#include <QLocale>

#include <cmath>
#include <limits>

std::optional<double> KeyText::numericValue(const QString &text)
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

QString KeyText::numberText(double value)
{
    // Below 1e15 a whole double converts to qint64 exactly: 3.0 gives "3", while 2.5 takes the 'g'
    // path and gives "2.5".
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

std::optional<qint32> KeyText::toInt32(double value)
{
    // nearbyint rounds halves to even under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(rounded);
}
