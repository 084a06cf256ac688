#pragma once
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <functional>
#include <memory>

// Reads a plain PNG (8-bit RGB, not interlaced, nothing but a resolution before its pixels)
// top down into 32-bit opaque pixels, band by band, so a part can be shown once its rows are
// in. It inflates straight into one row at a time and undoes the row filters itself: a
// general-purpose reader spends about as long again on its own row machinery. Anything it
// does not expect (a broken checksum, an unknown critical chunk, a file that ends early)
// makes it refuse, and the picture is then decoded the usual way.
class PlainPngRows {
public:
    explicit PlainPngRows(const QString &path);
    ~PlainPngRows();
    PlainPngRows(const PlainPngRows &) = delete;
    PlainPngRows &operator=(const PlainPngRows &) = delete;

    // Reads up to the pixels; false unless the file is a plain picture.
    bool readHeader();
    QSize size() const { return m_size; }
    // The resolution in dots per metre; 0 when none is given in metres.
    quint32 xPerMetre() const { return m_xPerMetre; }
    quint32 yPerMetre() const { return m_yPerMetre; }
    // Decodes every row into 'bits', 'bytesPerLine' apart, and reads on to the end of the
    // file; 'advanced' hears the number of rows done after each band. False on a broken file.
    bool readRows(uchar *bits, qsizetype bytesPerLine, const std::function<void(int)> &advanced);
    // Text follows the pixels; only the usual road reads it. Known once the rows are read.
    bool trailingText() const { return m_trailingText; }

private:
    struct Inflater;
    bool readChunkHead(quint32 &length, QByteArray &type);
    bool skipChunk(quint32 length);
    // The next piece of the pixels' data for the inflater; false when no more follows.
    bool nextInput();
    bool readAfterPixels();

    std::FILE *m_file = nullptr;
    QSize m_size;
    quint32 m_xPerMetre = 0;
    quint32 m_yPerMetre = 0;
    bool m_trailingText = false;
    std::unique_ptr<Inflater> m_inflater;
};
