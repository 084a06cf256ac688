/*
 * Manages the stickers and the text label drawn over the picture control. Each sticker view is a
 * label parented to the picture control, and this object filters the events of every view and of
 * the text label. Sticker events drag the view, accept dropped files, and cycle through files or
 * remove the sticker on double-click. Label events go to the display surface, which drags the
 * window or treats them as a double-click on the picture. m_stickers is never empty: the
 * constructor adds the first sticker and it is never erased.
 */
#include "window/Annotations.h"

#include "base/PictureDecoder.h"
#include "base/Twips.h"
#include "window/Artwork.h"
#include "window/DisplaySurface.h"
#include "window/PictureView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The label sits in the middle of the margin the caption picture leaves around it.
constexpr int TextLeftTwips = 500;
constexpr int TextTopTwips = 250;

// Web links are filtered out, so a drag of links alone gives an empty list and the sticker refuses
// it.
QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

// Black on light pictures, white on dark ones and on the bare black of the control.
QColor textColourOver(const QImage &picture, const QRect &labelArea)
{
    // The label is placed in the window's units, the picture counted in its own pixels.
    const qreal ratio = picture.devicePixelRatio();
    // With ratio 2, a label at (33,17) of 100x20 covers (66,34) 200x40 in the picture's pixels.
    const QRect area = QRectF(QPointF(labelArea.topLeft()) * ratio, QSizeF(labelArea.size()) * ratio).toAlignedRect();
    const QRect inside = area.intersected(picture.rect());
    // A label wholly off the picture lies on the control's black, so its text is white.
    if (inside.isEmpty())
        return Qt::white;
    // Scaling down to 16x16 makes the loop read at most 256 pixels, however large the label is.
    const QImage part = picture.copy(inside).scaled(16, 16).convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            sum += qGray(part.pixel(x, y));
    // Where the picture does not reach, the control shows black.
    const qint64 covered = qint64(inside.width()) * inside.height();
    const qint64 total = qint64(area.width()) * area.height();
    // The mean inside the picture is weighted by the share of the label the picture covers, with
    // the rest counted as black. A label half over pure white gives 255 * 0.5 = 127.5, which is
    // below 128, so the text is white.
    const double mean = double(sum) / (part.width() * part.height()) * double(covered) / double(total);
    return mean >= 128 ? Qt::black : Qt::white;
}
} // namespace

Annotations::Annotations(PictureView &pictureBox, QLabel &textLabel, DisplaySurface &surface)
    : m_pictureBox(pictureBox), m_text(textLabel), m_surface(surface)
{
    // The caption comes from the clipboard or a file: shown as it is, never as markup.
    m_text.setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Courier New"));
    // If Courier New is not installed, the hint lets Qt pick another monospace family.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    m_text.setFont(font);
    m_text.setAutoFillBackground(false);
    m_text.setText(QStringLiteral("No Text"));
    // Sized when shown: measuring text sets up the fonts, which the first picture does not need.
    m_text.move(Twips::toPixelsX(TextLeftTwips), Twips::toPixelsY(TextTopTwips));
    m_text.hide();
    // The filter routes the label's mouse events to textEvent.
    m_text.installEventFilter(this);

    // The first sticker starts hidden with no files; its view is hidden by newStickerView until
    // toggleStickers shows it.
    Sticker first;
    first.picture = Artwork::sticker();
    first.view = newStickerView(first.picture);
    m_stickers.push_back(std::move(first));
}

Annotations::~Annotations()
{
    // The label is held by reference and not destroyed here, so the filter is taken off
    // explicitly.
    m_text.removeEventFilter(this);
}

QLabel *Annotations::newStickerView(const QImage &picture)
{
    // The picture control owns the view as its parent. The filter sends every mouse and drop event
    // on the view through stickerEvent.
    auto *view = new QLabel(&m_pictureBox);
    view->setAcceptDrops(true);
    view->setAutoFillBackground(false);
    view->setPixmap(QPixmap::fromImage(picture));
    view->resize(picture.size());
    view->move(0, 0);
    view->hide();
    view->installEventFilter(this);
    return view;
}

void Annotations::setStickerPicture(Sticker &sticker, const QImage &picture)
{
    sticker.picture = picture;
    sticker.view->setPixmap(QPixmap::fromImage(picture));
    sticker.view->resize(picture.size());
}

bool Annotations::firstStickerVisible() const
{
    // front() is always valid, because index 0 is never erased.
    return !m_stickers.front().view->isHidden();
}

void Annotations::toggleStickers()
{
    // Each sticker flips on its own, so a mix of shown and hidden stickers swaps rather than all
    // going one way.
    for (const Sticker &sticker : m_stickers)
        sticker.view->setVisible(sticker.view->isHidden());
}

void Annotations::addSticker()
{
    // The cap keeps every index within 16 bits.
    if (stickerCount() >= MaxStickers)
        return;
    const Sticker &first = m_stickers.front();
    Sticker copy;
    // A copy takes the first sticker's current picture and files, so its double-clicks step
    // through the same list. It appears at once at (0,0), raised over the earlier stickers.
    copy.picture = first.picture;
    copy.files = first.files;
    copy.view = newStickerView(copy.picture);
    copy.view->show();
    copy.view->raise();
    m_stickers.push_back(std::move(copy));
}

void Annotations::dropOnSticker(int index, const QStringList &paths)
{
    if (index < 0 || index >= stickerCount() || paths.isEmpty())
        return;
    QImage picture;
    // Only the first path is used. A file that fails to decode leaves both the picture and the
    // file list unchanged.
    if (!PictureDecoder::loadStandard(paths.first(), picture))
        return;
    Sticker &sticker = m_stickers[size_t(index)];
    setStickerPicture(sticker, picture);
    // Appended only after a successful decode, so the list holds only pictures; the same file
    // dropped twice is listed twice.
    sticker.files << paths.first();
}

void Annotations::stickerDoubleClicked(int index)
{
    if (index < 0 || index >= stickerCount())
        return;
    Sticker &sticker = m_stickers[size_t(index)];
    if (sticker.files.isEmpty()) {
        if (index == 0)
            return;
        // A held drag on this view is dropped so that m_dragged no longer names a view about to be
        // deleted.
        if (m_dragged == sticker.view)
            m_dragged = nullptr;
        sticker.view->hide();
        sticker.view->removeEventFilter(this);
        // Its own event may be the one being handled: the control goes once that is over.
        sticker.view->deleteLater();
        // Later stickers shift down by one; stickerIndex looks views up on each event, so no stale
        // index remains.
        m_stickers.erase(m_stickers.begin() + index);
        return;
    }
    // With a single file there is nothing to step to.
    if (sticker.files.size() < 2)
        return;
    // m_cycle is shared by all stickers. With 3 files and m_cycle at 0, it becomes 1 and shows
    // files[2]; on the next click 2 > 1 resets it to -1 and files[0] is shown.
    ++m_cycle;
    if (m_cycle > sticker.files.size() - 2)
        m_cycle = -1;
    QImage picture;
    // After the wrap, m_cycle + 1 lies between 0 and files.size() - 1, whatever value another
    // sticker left behind.
    if (PictureDecoder::loadStandard(sticker.files.at(m_cycle + 1), picture))
        setStickerPicture(sticker, picture);
}

void Annotations::showText(const QString &text)
{
    QString caption = text;
    // Carriage-return pairs are reduced to newlines before the label measures the text.
    caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_text.setText(caption);
    // This must come before the colour test, which reads the label's new geometry.
    m_text.adjustSize();
    QPalette palette = m_text.palette();
    palette.setColor(QPalette::WindowText, textColourOver(m_pictureBox.picture(), m_text.geometry()));
    m_text.setPalette(palette);
    m_text.show();
}

void Annotations::hideText()
{
    m_text.hide();
}

bool Annotations::textShown() const
{
    return !m_text.isHidden();
}

QSize Annotations::textSize() const
{
    return m_text.size();
}

QImage Annotations::composedPicture() const
{
    // At the picture's own pixels: the painter places everything in the window's units.
    const qreal ratio = m_pictureBox.pixelRatio();
    // A 400x300 control at ratio 1.5 gives a 600x450 image; once the ratio is set, the painter
    // works in window units.
    QImage out((QSizeF(m_pictureBox.size()) * ratio).toSize(), QImage::Format_RGB32);
    out.setDevicePixelRatio(ratio);
    // Black shows wherever the picture does not reach, as it does on the control.
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.drawImage(0, 0, m_pictureBox.picture());
    // In the order they lie on the screen: the label first, the stickers over it.
    if (textShown())
        m_text.render(&painter, m_text.pos(), QRegion(), QWidget::DrawChildren);
    for (const Sticker &sticker : m_stickers)
        if (!sticker.view->isHidden())
            painter.drawImage(sticker.view->pos(), sticker.picture);
    return out;
}

int Annotations::stickerIndex(const QObject *view) const
{
    for (size_t i = 0; i < m_stickers.size(); ++i)
        if (m_stickers[i].view == view)
            return int(i);
    return -1;
}

bool Annotations::eventFilter(QObject *watched, QEvent *event)
{
    // Objects that are neither the label nor a sticker pass through unfiltered.
    if (watched == &m_text)
        return textEvent(event);
    const int index = stickerIndex(watched);
    if (index >= 0)
        return stickerEvent(index, event);
    return false;
}

bool Annotations::stickerEvent(int index, QEvent *event)
{
    QLabel *view = m_stickers[size_t(index)].view;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only one drag runs at a time. The press point is kept in the view's own coordinates.
        if (mouse->button() == Qt::LeftButton && !m_dragged) {
            m_dragged = view;
            m_dragStart = mouse->position();
        }
        // Returning true keeps sticker mouse events from reaching the label and the picture
        // control beneath it.
        return true;
    }
    case QEvent::MouseMove: {
        // No limits either way: a sticker may go anywhere, even off the picture.
        if (m_dragged == view) {
            // The view moves under the pointer, so the offset is the step since the last move.
            // Pressing at (10,10) and moving to (13,12) shifts the sticker by (3,2), and the
            // pointer is again at (10,10) inside it.
            const QPointF by = static_cast<QMouseEvent *>(event)->position() - m_dragStart;
            view->move(view->pos() + by.toPoint());
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragged == view)
            m_dragged = nullptr;
        return true;
    case QEvent::MouseButtonDblClick:
        stickerDoubleClicked(index);
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // A drag without a local file is refused, so the pointer shows that no drop is possible.
        if (localFiles(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = localFiles(drop->mimeData());
        // The drop is accepted even if the file later fails to decode; dropOnSticker decides what
        // changes.
        drop->acceptProposedAction();
        dropOnSticker(index, paths);
        return true;
    }
    default:
        return false;
    }
}

bool Annotations::textEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Outside hand mode a press on the label is swallowed and does nothing.
        if (m_surface.handMode()) {
            m_surface.showHandIcon();
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_surface.startWindowDrag(mouse->button(), mouse->globalPosition().toPoint());
        }
        return true;
    case QEvent::MouseMove:
        // The surface ignores the move unless a window drag is pending or under way.
        m_surface.followWindowDrag();
        return true;
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::MouseButtonDblClick:
        m_surface.doubleClick();
        return true;
    default:
        return false;
    }
}
