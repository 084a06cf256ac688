#include "base/PlainPngRows.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr int InputPiece = 64 * 1024;
constexpr quint32 LongestChunk = 0x7fffffffu;

bool isChunkType(const QByteArray &type)
{
    for (const char c : type)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return type.size() == 4;
}

// A chunk no reader may skip: its first letter is upper case.
bool isCritical(const QByteArray &type)
{
    return (type.at(0) & 0x20) == 0;
}

quint32 chunkCrc(const QByteArray &type, const uchar *data, quint32 length)
{
    uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(type.constData()), 4);
    return quint32(crc32(crc, data, length));
}

inline uchar paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uchar(a);
    return uchar(pb <= pc ? b : c);
}

// Undoes a row's filter in place; 'prev' is the row above as decoded (zeros above the first).
// Three bytes to a pixel. False for a filter PNG does not have.
bool unfilter(uchar filter, uchar *row, const uchar *prev, qsizetype length)
{
    constexpr int Pixel = 3;
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (qsizetype i = Pixel; i < length; ++i)
            row[i] = uchar(row[i] + row[i - Pixel]);
        return true;
    case 2:
        for (qsizetype i = 0; i < length; ++i)
            row[i] = uchar(row[i] + prev[i]);
        return true;
    case 3:
        for (qsizetype i = 0; i < Pixel && i < length; ++i)
            row[i] = uchar(row[i] + (prev[i] >> 1));
        for (qsizetype i = Pixel; i < length; ++i)
            row[i] = uchar(row[i] + ((row[i - Pixel] + prev[i]) >> 1));
        return true;
    case 4:
        for (qsizetype i = 0; i < Pixel && i < length; ++i)
            row[i] = uchar(row[i] + prev[i]);
        for (qsizetype i = Pixel; i < length; ++i)
            row[i] = uchar(row[i] + paeth(row[i - Pixel], prev[i], prev[i - Pixel]));
        return true;
    default:
        return false;
    }
}
} // namespace

struct PlainPngRows::Inflater {
    z_stream stream{};
    bool started = false;
    bool ended = false;
    std::vector<uchar> input = std::vector<uchar>(InputPiece);
    // Where the pixels' data stands: bytes left in the chunk being read, and its checksum so far.
    bool inChunk = false;
    quint32 left = 0;
    uLong crc = 0;
    // The chunk after the pixels, once its head is read.
    bool pending = false;
    quint32 pendingLength = 0;
    QByteArray pendingType;

    ~Inflater()
    {
        if (started)
            inflateEnd(&stream);
    }
};

PlainPngRows::PlainPngRows(const QString &path)
    : m_file(std::fopen(QFile::encodeName(path).constData(), "rb")), m_inflater(std::make_unique<Inflater>())
{
}

PlainPngRows::~PlainPngRows()
{
    if (m_file)
        std::fclose(m_file);
}

bool PlainPngRows::readChunkHead(quint32 &length, QByteArray &type)
{
    uchar head[8];
    if (std::fread(head, 1, 8, m_file) != 8)
        return false;
    length = qFromBigEndian<quint32>(head);
    type = QByteArray(reinterpret_cast<const char *>(head + 4), 4);
    return length <= LongestChunk && isChunkType(type);
}

bool PlainPngRows::skipChunk(quint32 length)
{
    // A file that ends inside the chunk fails at the next head.
    return std::fseek(m_file, long(length) + 4, SEEK_CUR) == 0;
}

bool PlainPngRows::readHeader()
{
    if (!m_file)
        return false;
    uchar signature[8];
    if (std::fread(signature, 1, 8, m_file) != 8 || std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) != 0)
        return false;
    quint32 length = 0;
    QByteArray type;
    uchar header[13 + 4];
    if (!readChunkHead(length, type) || type != "IHDR" || length != 13
        || std::fread(header, 1, sizeof header, m_file) != sizeof header
        || qFromBigEndian<quint32>(header + 13) != chunkCrc(type, header, 13))
        return false;
    // 8-bit RGB, the one compression and filter method, not interlaced; a size QImage can hold.
    const quint32 width = qFromBigEndian<quint32>(header), height = qFromBigEndian<quint32>(header + 4);
    if (width == 0 || height == 0 || width > 0x7fffffu || height > 0x7fffffu || header[8] != 8 || header[9] != 2
        || header[10] != 0 || header[11] != 0 || header[12] != 0)
        return false;
    m_size = QSize(int(width), int(height));
    // Nothing but the resolution may come before the pixels, as a few chunks at most.
    bool resolutionSeen = false;
    for (int chunk = 0; chunk < 16; ++chunk) {
        if (!readChunkHead(length, type))
            return false;
        if (type == "IDAT") {
            Inflater &in = *m_inflater;
            in.inChunk = true;
            in.left = length;
            in.crc = crc32(0L, reinterpret_cast<const Bytef *>("IDAT"), 4);
            in.started = inflateInit(&in.stream) == Z_OK;
            return in.started;
        }
        if (type != "pHYs")
            return false;
        // A resolution that is malformed or fails its checksum is passed over, as the usual road does.
        if (length != 9) {
            if (!skipChunk(length))
                return false;
            continue;
        }
        uchar resolution[9 + 4];
        if (std::fread(resolution, 1, sizeof resolution, m_file) != sizeof resolution)
            return false;
        if (!resolutionSeen && qFromBigEndian<quint32>(resolution + 9) == chunkCrc(type, resolution, 9)) {
            resolutionSeen = true;
            if (resolution[8] == 1) {
                m_xPerMetre = qFromBigEndian<quint32>(resolution);
                m_yPerMetre = qFromBigEndian<quint32>(resolution + 4);
            }
        }
    }
    return false;
}

bool PlainPngRows::nextInput()
{
    Inflater &in = *m_inflater;
    while (in.left == 0) {
        if (in.pending)
            return false;
        if (in.inChunk) {
            uchar crc[4];
            if (std::fread(crc, 1, 4, m_file) != 4 || qFromBigEndian<quint32>(crc) != quint32(in.crc))
                return false;
            in.inChunk = false;
        }
        quint32 length = 0;
        QByteArray type;
        if (!readChunkHead(length, type))
            return false;
        if (type != "IDAT") {
            in.pending = true;
            in.pendingLength = length;
            in.pendingType = type;
            return false;
        }
        in.inChunk = true;
        in.left = length;
        in.crc = crc32(0L, reinterpret_cast<const Bytef *>("IDAT"), 4);
    }
    const quint32 piece = qMin<quint32>(in.left, InputPiece);
    if (std::fread(in.input.data(), 1, piece, m_file) != piece)
        return false;
    in.crc = crc32(in.crc, in.input.data(), piece);
    in.left -= piece;
    in.stream.next_in = in.input.data();
    in.stream.avail_in = piece;
    return true;
}

bool PlainPngRows::readRows(uchar *bits, qsizetype bytesPerLine, const std::function<void(int)> &advanced)
{
    Inflater &in = *m_inflater;
    if (!in.started || in.ended)
        return false;
    constexpr int Band = 32;
    const qsizetype rowBytes = qsizetype(m_size.width()) * 3;
    // Each row is its filter byte and its pixels; the row above is kept beside it.
    std::vector<uchar> rows(size_t(2 * (rowBytes + 1)), 0);
    uchar *row = rows.data();
    uchar *above = rows.data() + rowBytes + 1;
    z_stream &z = in.stream;
    for (int y = 0; y < m_size.height(); ++y) {
        if (in.ended)
            return false; // the pixels ended before the picture did
        z.next_out = row;
        z.avail_out = uInt(rowBytes + 1);
        while (z.avail_out > 0) {
            if (z.avail_in == 0 && !nextInput())
                return false;
            const int result = inflate(&z, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                in.ended = true;
                if (z.avail_out > 0)
                    return false;
            } else if (result != Z_OK) {
                return false;
            }
        }
        if (!unfilter(row[0], row + 1, above + 1, rowBytes))
            return false;
        auto *out = reinterpret_cast<quint32 *>(bits + y * bytesPerLine);
        const uchar *rgb = row + 1;
        for (int x = 0; x < m_size.width(); ++x, rgb += 3)
            out[x] = 0xff000000u | (quint32(rgb[0]) << 16) | (quint32(rgb[1]) << 8) | rgb[2];
        std::swap(row, above);
        if ((y + 1) % Band == 0 || y + 1 == m_size.height())
            advanced(y + 1);
    }
    // The stream ends after the last row, with its checksum. Data past the pixels is passed
    // over unread: inflating it could take any time at all.
    uchar spare[256];
    while (!in.ended) {
        if (z.avail_in == 0 && !nextInput())
            return false;
        z.next_out = spare;
        z.avail_out = sizeof spare;
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            in.ended = true;
        else if (result != Z_OK)
            return false;
        if (z.avail_out < sizeof spare)
            break;
    }
    return readAfterPixels();
}

bool PlainPngRows::readAfterPixels()
{
    Inflater &in = *m_inflater;
    // The rest of the chunk the stream ended in.
    if (in.inChunk && !in.pending && !skipChunk(in.left))
        return false;
    quint32 length = in.pendingLength;
    QByteArray type = in.pendingType;
    bool haveHead = in.pending;
    for (;;) {
        if (!haveHead && !readChunkHead(length, type))
            return false;
        haveHead = false;
        if (type == "IEND")
            return true;
        if (type == "tEXt" || type == "zTXt" || type == "iTXt")
            m_trailingText = true;
        else if (isCritical(type) && type != "IDAT")
            return false;
        if (!skipChunk(length))
            return false;
    }
}
