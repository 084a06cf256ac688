#pragma once
#include <QString>

// The MD5 digest (RFC 1321) of a text taken one byte per character: the low 8 bits of each
// character's code. Written as 32 lower-case hexadecimal digits.
class Md5Digest {
public:
    QString hex(const QString &text) const;
};

// Md5Digest::hex of the text.
QString md5Hex(const QString &text);
