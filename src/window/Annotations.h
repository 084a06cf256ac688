#pragma once

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QStringList>

#include <vector>

class DisplaySurface;
class PictureView;
class QLabel;

// The stickers on the picture: X shows and hides them all, F5 adds one while the first is
// shown, and the pen's F5 leaves the width alone then.
class StickerCommands {
public:
    virtual ~StickerCommands() = default;
    virtual bool firstStickerVisible() const = 0;
    virtual void toggleStickers() = 0;
    virtual void addSticker() = 0;
};

// What the user puts over the picture besides strokes: the stickers and the text label.
// Both are children of the picture control, so they stay over picture changes.
//
// Stickers: the first one is there from the start, hidden; F5 in a hand mode adds copies of
// it at the top-left corner, X shows and hides them all. Each follows the mouse when dragged,
// takes the picture of a file dropped on it and keeps every such file; a double-click steps
// through a sticker's files, or removes a sticker that has none (never the first one).
//
// The text label shows a caption over a blank picture: a typewriter font of 9.75 points,
// drawn in black or white, whichever stands out on the picture beneath it. In a hand mode it
// drags the window, as the picture does; a double-click on it is one on the picture.
class Annotations final : public QObject, public StickerCommands {
    Q_OBJECT
public:
    // A sticker index is 16 bits wide: no more can be added past this many.
    static constexpr int MaxStickers = 32767;

    Annotations(PictureView &pictureBox, QLabel &textLabel, DisplaySurface &surface);
    ~Annotations() override;

    bool firstStickerVisible() const override;
    void toggleStickers() override;
    void addSticker() override;

    int stickerCount() const { return int(m_stickers.size()); }
    QLabel &sticker(int index) const { return *m_stickers.at(size_t(index)).view; }
    // The files dropped on a sticker, oldest first.
    const QStringList &stickerFiles(int index) const { return m_stickers.at(size_t(index)).files; }
    // The sticker shows the first file; a file that is no picture changes nothing.
    void dropOnSticker(int index, const QStringList &paths);
    void stickerDoubleClicked(int index);

    // Sizes the label to the text and shows it at its place over the picture.
    void showText(const QString &text);
    void hideText();
    bool textShown() const;
    QSize textSize() const;

    // The picture as the window shows it: the strokes drawn into it, the text label when
    // shown and the stickers shown. Captures, prints and saves of the window start here.
    QImage composedPicture() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Sticker {
        QLabel *view = nullptr;
        QImage picture;
        QStringList files;
    };
    QLabel *newStickerView(const QImage &picture);
    void setStickerPicture(Sticker &sticker, const QImage &picture);
    int stickerIndex(const QObject *view) const;
    bool stickerEvent(int index, QEvent *event);
    bool textEvent(QEvent *event);

    PictureView &m_pictureBox;
    QLabel &m_text;
    DisplaySurface &m_surface;
    std::vector<Sticker> m_stickers;
    // Shared by all stickers and kept between double-clicks, as users have known it.
    int m_cycle = 0;
    QObject *m_dragged = nullptr;
    QPointF m_dragStart;
};
