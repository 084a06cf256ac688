// A window whose drawing surface was readied ahead must paint exactly as one that was not,
// whatever happens to it before its first paint, and must never be read after Qt replaced
// or dropped its surface.
#include "window/SurfaceWarmUp.h"

#include <QBackingStore>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {
// Paints a pattern with a diagonal, so a stale or shifted surface shows.
class Painted : public QWidget {
public:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(20, 120, 220));
        painter.setPen(Qt::yellow);
        painter.drawLine(rect().topLeft(), rect().bottomRight());
    }
};

QImage surfaceOf(QWidget &window)
{
    QPaintDevice *device = window.backingStore()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    return static_cast<QImage *>(device)->copy(QRect(QPoint(), window.size()));
}
} // namespace

class TestSurfaceWarmUp : public QObject {
    Q_OBJECT
private slots:
    void paintsAsAWindowNotReadied_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("nothing") << "";
        QTest::newRow("larger than its screen") << "screen";
        QTest::newRow("resized before it shows") << "resize";
        QTest::newRow("shown, then resized") << "resize shown";
        QTest::newRow("native window made again") << "flags";
    }
    void paintsAsAWindowNotReadied()
    {
        QFETCH(QString, before);
        Painted plain;
        plain.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        Painted readied;
        readied.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        readied.resize(320, 240);
        // Of a window larger than the screen only the screen's part is brought in.
        const QRect onScreen = before == QLatin1String("screen") ? QRect(0, 0, 333, 211) : QRect(0, 0, 640, 480);
        SurfaceWarmUp warmUp(readied, QSize(640, 480), onScreen);
        QVERIFY(warmUp.started());
        QCOMPARE(readied.backingStore()->size(), QSize(640, 480));

        QSize size(640, 480);
        if (before == QLatin1String("resize"))
            size = QSize(800, 300);
        if (before == QLatin1String("flags"))
            readied.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        readied.resize(size);
        plain.resize(size);
        plain.show();
        readied.show();
        if (before == QLatin1String("resize shown")) {
            size = QSize(500, 700);
            readied.resize(size);
            plain.resize(size);
        }
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QVERIFY(QTest::qWaitForWindowExposed(&readied));
        QTRY_COMPARE(surfaceOf(readied).size(), size);
        QTRY_COMPARE(surfaceOf(readied), surfaceOf(plain));
    }

    void endsWhileTheSurfaceIsBroughtIn()
    {
        // The window goes at once, as a start whose picture cannot load drops its window.
        auto window = std::make_unique<Painted>();
        auto warmUp = std::make_unique<SurfaceWarmUp>(*window, QSize(1920, 1080), QRect(0, 0, 1920, 1080));
        warmUp.reset();
        window.reset();
        auto other = std::make_unique<Painted>();
        SurfaceWarmUp second(*other, QSize(1920, 1080), QRect(0, 0, 1000, 500));
        other->winId();
        other->windowHandle()->destroy(); // the surface's window goes first
        second.wait();
    }

    void nothingForAnEmptySizeOrAChild()
    {
        QWidget parent;
        QWidget child(&parent);
        QVERIFY(!SurfaceWarmUp(parent, QSize(), QRect(0, 0, 100, 100)).started());
        QVERIFY(!SurfaceWarmUp(parent, QSize(100, 100), QRect(200, 200, 10, 10)).started());
        QVERIFY(!SurfaceWarmUp(child, QSize(100, 100), QRect(0, 0, 100, 100)).started());
    }
};

QTEST_MAIN(TestSurfaceWarmUp)
#include "tst_surfacewarmup.moc"
