#pragma once
#include <QByteArrayView>

// Byte-wise helpers for names that are plain ASCII, which folder listings and wildcard
// matching handle without building strings.
namespace AsciiText {

inline char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

inline bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace AsciiText
