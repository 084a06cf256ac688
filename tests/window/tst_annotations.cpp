// Stickers and the text label over the picture, on offscreen widgets: X and F5, dragging,
// dropped files and the double-click cycle, the label's text and colour, and the picture
// as the window shows it with strokes, label and stickers.
#include "SurfaceFixture.h"

#include "base/Twips.h"
#include "base/VirtualKeys.h"
#include "window/Annotations.h"
#include "window/Artwork.h"

#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void mouse(QWidget &widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    // Moves reach a control without mouse tracking only with a button held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void drag(QWidget &widget, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(widget, QEvent::MouseButtonPress, button, from);
    // The widget moves under the mouse: each move is seen from where it now is.
    const QPoint origin = widget.pos();
    mouse(widget, QEvent::MouseMove, button, to - (widget.pos() - origin));
    mouse(widget, QEvent::MouseButtonRelease, button, to - (widget.pos() - origin));
}

struct AnnotationsFixture : SurfaceFixture {
    QLabel *text = new QLabel(pictureBox);
    Annotations annotations{*pictureBox, *text, surface};
    AnnotationsFixture() { surface.setPicture(solid(200, 150, QColor(128, 128, 128))); }
};
} // namespace

class TestAnnotations : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_red, m_green, m_notPicture;

private slots:
    void initTestCase()
    {
        m_red = m_dir.filePath(QStringLiteral("red.png"));
        m_green = m_dir.filePath(QStringLiteral("green.png"));
        m_notPicture = m_dir.filePath(QStringLiteral("notes.png"));
        QVERIFY(solid(20, 10, Qt::red).save(m_red));
        QVERIFY(solid(30, 12, Qt::green).save(m_green));
        QFile bad(m_notPicture);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
    }

    // The first sticker starts hidden; X shows and hides every sticker, F5 adds copies at
    // the top-left corner.
    void xTogglesEveryStickerAndF5AddsCopies()
    {
        AnnotationsFixture f;
        QCOMPARE(f.annotations.stickerCount(), 1);
        QVERIFY(!f.annotations.firstStickerVisible());
        f.annotations.toggleStickers();
        QVERIFY(f.annotations.firstStickerVisible());
        f.annotations.sticker(0).move(40, 30);
        f.annotations.dropOnSticker(0, {m_red});
        f.annotations.addSticker();
        QCOMPARE(f.annotations.stickerCount(), 2);
        QLabel &copy = f.annotations.sticker(1);
        QVERIFY(!copy.isHidden());
        QCOMPARE(copy.pos(), QPoint(0, 0));
        QCOMPARE(copy.size(), QSize(20, 10));
        QCOMPARE(f.annotations.stickerFiles(1), QStringList{m_red});
        // A sticker hidden on its own comes back when the others go.
        copy.hide();
        f.annotations.toggleStickers();
        QVERIFY(f.annotations.sticker(0).isHidden());
        QVERIFY(!copy.isHidden());
        f.annotations.toggleStickers();
        QVERIFY(!f.annotations.sticker(0).isHidden());
        QVERIFY(copy.isHidden());
    }

    void dragFollowsTheMouseWithNoLimit_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("down and right") << Qt::LeftButton << QPoint(70, 50) << QPoint(60, 40);
        QTest::newRow("off the picture, up and left") << Qt::LeftButton << QPoint(-30, -40) << QPoint(-40, -50);
        QTest::newRow("far past the picture") << Qt::LeftButton << QPoint(900, 700) << QPoint(890, 690);
        QTest::newRow("the right button does not drag") << Qt::RightButton << QPoint(70, 50) << QPoint(0, 0);
    }
    void dragFollowsTheMouseWithNoLimit()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, to);
        QFETCH(QPoint, placed);
        AnnotationsFixture f;
        f.annotations.toggleStickers();
        QLabel &sticker = f.annotations.sticker(0);
        const QImage before = f.pictureBox->picture();
        drag(sticker, QPoint(10, 10), to, button);
        QCOMPARE(sticker.pos(), placed);
        // The picture under it is not drawn on.
        QCOMPARE(f.pictureBox->picture(), before);
    }

    // Each dropped file is kept; a double-click steps through them, wrapping, and a
    // double-click removes a sticker without files, but never the first.
    void droppedFilesAndDoubleClicks()
    {
        AnnotationsFixture f;
        f.annotations.toggleStickers();
        f.annotations.addSticker();
        f.annotations.addSticker();
        QCOMPARE(f.annotations.stickerCount(), 3);

        // A real drop, as the desktop sends it.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m_red), QUrl::fromLocalFile(m_green)});
        QLabel &target = f.annotations.sticker(1);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &drop);
        QCOMPARE(f.annotations.stickerFiles(1), QStringList{m_red});
        QCOMPARE(target.size(), QSize(20, 10));

        // A file that is no picture changes nothing.
        f.annotations.dropOnSticker(1, {m_notPicture});
        QCOMPARE(f.annotations.stickerFiles(1), QStringList{m_red});

        // One file: a double-click does nothing.
        mouse(target, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(2, 2));
        QCOMPARE(f.annotations.stickerCount(), 3);

        f.annotations.dropOnSticker(1, {m_green});
        QCOMPARE(f.annotations.stickerFiles(1), (QStringList{m_red, m_green}));
        QCOMPARE(target.size(), QSize(30, 12));
        QList<QSize> shown;
        for (int i = 0; i < 4; ++i) {
            mouse(target, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(2, 2));
            shown << target.size();
        }
        QCOMPARE(shown, (QList<QSize>{{20, 10}, {30, 12}, {20, 10}, {30, 12}}));

        // The first sticker has no files and stays; the third goes.
        f.annotations.stickerDoubleClicked(0);
        QCOMPARE(f.annotations.stickerCount(), 3);
        QPointer<QLabel> third = &f.annotations.sticker(2);
        mouse(*third, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(2, 2));
        QCOMPARE(f.annotations.stickerCount(), 2);
        QVERIFY(third->isHidden());
        QTRY_VERIFY(third.isNull());
        // The others still answer to X.
        f.annotations.toggleStickers();
        QVERIFY(f.annotations.sticker(0).isHidden());
        QVERIFY(f.annotations.sticker(1).isHidden());
    }

    void textLabel_data()
    {
        QTest::addColumn<QColor>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("on black: white") << QColor(Qt::black) << "hello" << "hello" << QColor(Qt::white);
        QTest::newRow("on white: black") << QColor(Qt::white) << "hello" << "hello" << QColor(Qt::black);
        QTest::newRow("markup stays text") << QColor(Qt::white) << "<b>x</b>" << "<b>x</b>" << QColor(Qt::black);
        QTest::newRow("lines of a file") << QColor(Qt::black) << "one\r\ntwo" << "one\ntwo" << QColor(Qt::white);
    }
    void textLabel()
    {
        QFETCH(QColor, picture);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QColor, colour);
        AnnotationsFixture f;
        QVERIFY(!f.annotations.textShown());
        QCOMPARE(f.text->text(), QStringLiteral("No Text"));
        f.surface.setPicture(solid(300, 100, picture));
        f.annotations.showText(text);
        QVERIFY(f.annotations.textShown());
        QCOMPARE(f.text->text(), shown);
        QCOMPARE(f.text->textFormat(), Qt::PlainText);
        QCOMPARE(f.text->palette().color(QPalette::WindowText), colour);
        QCOMPARE(f.text->font().pointSizeF(), 9.75);
        QCOMPARE(f.text->pos(), QPoint(Twips::toPixelsX(500), Twips::toPixelsY(250)));
        QCOMPARE(f.annotations.textSize(), f.text->sizeHint());
        f.annotations.hideText();
        QVERIFY(!f.annotations.textShown());
    }

    // In draw mode the label takes the mouse without drawing; a double-click on it is one
    // on the picture (here in a hand mode, where it slides the window off).
    void labelTakesTheMouse()
    {
        AnnotationsFixture f;
        f.surface.setPicture(solid(300, 100, Qt::black));
        f.annotations.showText(QStringLiteral("hello"));
        f.surface.stepMouseMode(DisplaySurface::Draw);
        const QImage before = f.pictureBox->picture();
        mouse(*f.text, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(2, 2));
        mouse(*f.text, QEvent::MouseMove, Qt::LeftButton, QPoint(20, 8));
        mouse(*f.text, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(20, 8));
        QCOMPARE(f.pictureBox->picture(), before);
        QVERIFY(f.calls.isEmpty());
        f.surface.setHandMode(true);
        mouse(*f.text, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(2, 2));
        QCOMPARE(f.calls, QStringList{QStringLiteral("slide off")});
    }

    // What a capture of the window shows: the stroke in the picture, the label and the
    // stickers that are shown, each where it lies.
    void composedPictureShowsStrokesLabelAndStickers()
    {
        AnnotationsFixture f;
        f.surface.setPicture(solid(240, 160, Qt::black));
        f.surface.stepMouseMode(DisplaySurface::Draw);
        f.surface.penKey(Vk::Up, true); // three pixels
        f.surface.mouseDown(Qt::LeftButton, QPointF(150, 140));
        f.surface.mouseMove(QPointF(230, 140));
        f.surface.mouseUp(Qt::LeftButton);
        f.annotations.showText(QStringLiteral("MMMM"));
        f.annotations.toggleStickers();
        f.annotations.sticker(0).move(100, 60);

        const QImage sticker = Artwork::sticker();
        const QPoint inNote(20, 40); // an opaque point of the note
        QCOMPARE(qAlpha(sticker.pixel(inNote)), 255);

        QImage shot = f.annotations.composedPicture();
        QCOMPARE(shot.size(), QSize(240, 160));
        QCOMPARE(shot.pixel(190, 140), qRgb(255, 0, 0));
        QCOMPARE(shot.pixel(190, 136), qRgb(0, 0, 0));
        QCOMPARE(shot.pixel(QPoint(100, 60) + inNote), sticker.pixel(inNote));
        // The label's white letters are there, and only inside the label.
        auto whiteIn = [](const QImage &image, const QRect &area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += qGray(image.pixel(x, y)) > 200;
            return count;
        };
        const QRect label = f.text->geometry();
        QVERIFY(whiteIn(shot, label) > 10);

        // Hidden ones leave the picture as it is.
        f.annotations.toggleStickers();
        f.annotations.hideText();
        shot = f.annotations.composedPicture();
        QCOMPARE(shot.pixel(QPoint(100, 60) + inNote), qRgb(0, 0, 0));
        QCOMPARE(whiteIn(shot, label), 0);
        QCOMPARE(shot.pixel(190, 140), qRgb(255, 0, 0));
    }
};

QTEST_MAIN(TestAnnotations)
#include "tst_annotations.moc"
