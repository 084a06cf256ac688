#include "web/Md5.h"

#include <QCryptographicHash>

QString CMD5::MD5(const QString &text) const
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString GetMD5(const QString &text)
{
    return CMD5().MD5(text);
}
