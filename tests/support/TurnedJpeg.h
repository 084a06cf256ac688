#pragma once
// A JPEG file's bytes with an EXIF block saying "turn a quarter clockwise to show"
// (orientation 6): Qt's writer puts no orientation into the files it writes.
#include <QByteArray>

inline QByteArray withOrientationSix(const QByteArray &jpeg)
{
    // "Exif", a little-endian TIFF header and one IFD entry: tag 0x0112, a SHORT of 6.
    static const char exif[] = "\xFF\xE1\x00\x22"
                               "Exif\x00\x00"
                               "II*\x00\x08\x00\x00\x00"
                               "\x01\x00"
                               "\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00"
                               "\x00\x00\x00\x00";
    return jpeg.left(2) + QByteArray(exif, sizeof(exif) - 1) + jpeg.mid(2);
}
