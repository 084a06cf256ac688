#pragma once
#include <QString>

// The MD5 digest (RFC 1321) of a text taken one byte per character: the low 8 bits of each
// character's code. Written as 32 lower-case hexadecimal digits.
class CMD5 {
public:
    QString MD5(const QString &text) const;
};

// CMD5::MD5 of the text.
QString GetMD5(const QString &text);
