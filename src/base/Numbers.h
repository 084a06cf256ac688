#pragma once
#include <QString>

#include <optional>

// Numbers read from text the way command lines and key sequences write them: whatever
// follows the number is ignored, and text without one reads as 0.
namespace Numbers {

// A number read from the start of a text: sign, digits and a decimal point; 0 for none.
double leadingNumber(const QString &text);
// Rounded to the nearest whole number, halves to the even neighbour, kept within 16 bits.
qint16 roundToInt16(double value);

// The value of a text that holds one number and nothing else (blanks around it allowed), as a
// numeric keyword is read; nullopt otherwise.
std::optional<double> numericValue(const QString &text);
// A whole number as plain digits, any other value in its shortest exact form.
QString numberText(double value);
// The value as a 32-bit whole number, halves to the even neighbour; nullopt when out of range.
std::optional<qint32> toInt32(double value);

} // namespace Numbers
