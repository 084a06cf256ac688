/*
 * Computes MD5 hex digests of text taken as one Latin-1 byte per character.
 */
#include "web/Md5.h"

#include <QCryptographicHash>

QString Md5Digest::hex(const QString &text) const
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString md5Hex(const QString &text)
{
    return Md5Digest().hex(text);
}
