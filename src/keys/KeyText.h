#pragma once
#include <QString>

#include <optional>

// Numbers typed as text, the way the key map reads a numeric keyword.
namespace KeyText {
// The value of a text that holds one number (blanks around it allowed); nullopt otherwise.
std::optional<double> numericValue(const QString &text);
// A whole number as plain digits, any other value in its shortest exact form.
QString numberText(double value);
// The value as a 32-bit whole number, halves to the even neighbour; nullopt when out of range.
std::optional<qint32> toInt32(double value);
} // namespace KeyText
