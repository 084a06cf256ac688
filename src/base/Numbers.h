#pragma once
#include <QString>

// Numbers read from text the way command lines and key sequences write them: whatever
// follows the number is ignored, and text without one reads as 0.
namespace Numbers {

// A number read from the start of a text: sign, digits and a decimal point; 0 for none.
double leadingNumber(const QString &text);
// Rounded to the nearest whole number, halves to the even neighbour, kept within 16 bits.
qint16 roundToInt16(double value);

} // namespace Numbers
