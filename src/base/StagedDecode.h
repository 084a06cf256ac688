#pragma once
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <optional>

// A picture much larger than the screen is shown before it is whole: the part the screen
// needs is decoded at once, the whole picture off the window's thread meanwhile. Only
// formats that decode a part without the rest and need no turning qualify, so the part's
// pixels are the whole picture's pixels: a JPEG decodes the part on its own; a plain
// opaque PNG (8-bit RGB, not interlaced, no colour space, transparency or text before its
// pixels) decodes top down into the whole picture, and the part is shown once its rows are in.
class StagedDecode {
public:
    // Starts the whole decode when the file qualifies: a JPEG not turned by its EXIF
    // orientation or a plain PNG, with more pixels than 'largerThan' has. Empty otherwise;
    // the caller then decodes the usual way. A JPEG decodes 'firstPart' (in the picture's
    // pixels), when given, before the whole: the part the screen will show, known before
    // the window is, is then ready by the time the window paints.
    static std::optional<StagedDecode> start(const QString &path, QSize largerThan, QRect firstPart = QRect());

    QString path() const { return m_path; }
    QSize size() const { return m_size; }
    // The part of the picture inside rect, decoded now (or, decoding top down, once its rows
    // are in); a null image when it cannot be.
    QImage decodePart(const QRect &rect) const;
    bool wholeReady() const;
    // Runs once the whole decode has ended, decoded or not: on the decoding thread, or at
    // once on this one when it has already ended. A later call replaces an earlier one.
    void whenWholeDecoded(std::function<void()> ended);
    // Waits for the whole picture. A null image when it did not decode.
    QImage takeWhole();

private:
    static std::optional<StagedDecode> startRows(const QString &path, QSize largerThan);
    // A JPEG's part decoded into its place in the canvas; a null image when it cannot be.
    static QImage decodeCanvasPart(const QString &path, const std::shared_ptr<QImage> &canvas, uchar *bits,
                                   const QRect &rect);

    QString m_path;
    QSize m_size;
    std::shared_future<QImage> m_whole;
    struct Ending;
    std::shared_ptr<Ending> m_ending;
    // Set for a picture decoded top down: how far its rows have come.
    struct Rows;
    std::shared_ptr<Rows> m_rows;
    // Otherwise the whole picture's memory, allocated before its decode: a part is decoded
    // into its place there, so the screen's part is never a second picture. Both decodes
    // write the same values there (a part decodes to exactly the whole's pixels).
    // Held by pointer: the image itself is never copied while the decodes write into it.
    std::shared_ptr<QImage> m_canvas;
    uchar *m_canvasBits = nullptr;
    // The part decoded ahead of the whole, and whether it decoded.
    QRect m_firstPart;
    std::shared_future<bool> m_firstPartDecoded;
};
