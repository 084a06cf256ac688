// korva-samples FOLDER: paints the sample pictures that the demo shows, so that the project
// carries no pictures from elsewhere.
// korva-samples --mixed COUNT FOLDER: paints COUNT numbered pictures of mixed sizes and
// formats for long runs (bench/endurance.py): mostly screen-sized JPEG and PNG, some BMP
// and WebP (and GIF, left as PNG in gif-sources/ to be converted), some see-through, and a
// few far larger than a screen.
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <iterator>

namespace {

const char Usage[] = "usage: korva-samples FOLDER\n"
                     "       korva-samples --mixed COUNT FOLDER\n"
                     "Paints the demo's sample pictures into FOLDER, made when missing; with --mixed,\n"
                     "COUNT pictures of mixed sizes and formats instead.\n";

void caption(QPainter &p, const QRect &area, const QString &text)
{
    QFont font(QStringLiteral("DejaVu Sans"), 28, QFont::Bold);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(area.translated(3, 3), Qt::AlignHCenter | Qt::AlignBottom, text);
    p.setPen(Qt::white);
    p.drawText(area, Qt::AlignHCenter | Qt::AlignBottom, text);
}

QImage sunrise()
{
    QImage img(800, 500, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 500);
    sky.setColorAt(0, QColor(30, 40, 110));
    sky.setColorAt(0.6, QColor(250, 140, 80));
    sky.setColorAt(1, QColor(255, 210, 140));
    p.fillRect(img.rect(), sky);
    QRadialGradient sun(400, 330, 90);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(1, QColor(255, 180, 60, 0));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(400, 330), 90, 90);
    QPainterPath hills;
    hills.moveTo(0, 500);
    hills.cubicTo(200, 330, 400, 470, 800, 360);
    hills.lineTo(800, 500);
    p.fillPath(hills, QColor(40, 70, 50));
    caption(p, img.rect().adjusted(0, 0, 0, -20), QStringLiteral("1 Sunrise"));
    return img;
}

QImage tiles()
{
    QImage img(640, 640, QImage::Format_RGB32);
    QPainter p(&img);
    const QColor colours[] = {QColor(230, 57, 70), QColor(241, 250, 238), QColor(168, 218, 220), QColor(69, 123, 157), QColor(29, 53, 87)};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            p.fillRect(x * 80, y * 80, 80, 80, colours[(x * 3 + y * 2) % 5]);
    caption(p, img.rect().adjusted(0, 0, 0, -20), QStringLiteral("2 Tiles"));
    return img;
}

QImage badge()
{
    // Transparent corners, which the viewer shows white.
    QImage img(400, 400, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(46, 134, 171));
    p.setPen(QPen(QColor(20, 60, 90), 8));
    p.drawEllipse(QRectF(20, 20, 360, 360));
    caption(p, img.rect().adjusted(0, 0, 0, -160), QStringLiteral("3 Badge"));
    return img;
}

QImage tower()
{
    QImage img(420, 1400, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 1400);
    g.setColorAt(0, QColor(10, 20, 40));
    g.setColorAt(1, QColor(90, 160, 200));
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 14; ++i) {
        p.fillRect(110, 80 + i * 95, 200, 70, QColor(240, 200, 90, 200 - i * 10));
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        p.drawText(QRect(110, 80 + i * 95, 200, 70), Qt::AlignCenter, QString::number(14 - i));
    }
    caption(p, img.rect().adjusted(0, 0, 0, -20), QStringLiteral("4 Tower"));
    return img;
}

// Picture i of a mixed set: its size, format and look follow from i alone, so a set painted
// again is the same set.
bool paintMixed(const QDir &dir, int i)
{
    struct Kind {
        const char *format;
        QSize size;
        bool seeThrough;
    };
    static const Kind kinds[] = {
        {"jpg", {1280, 720}, false}, {"jpg", {800, 600}, false},  {"png", {1024, 768}, false},
        {"jpg", {640, 960}, false},  {"png", {500, 500}, true},   {"gif", {480, 320}, false},
        {"jpg", {1920, 1080}, false}, {"bmp", {600, 400}, false}, {"webp", {900, 600}, false},
        {"jpg", {320, 240}, false},  {"png", {1600, 1200}, false}, {"jpg", {2048, 1536}, false},
    };
    Kind kind = kinds[i % std::size(kinds)];
    // One in fifty is a camera-sized JPEG and one in a hundred a poster-sized PNG: both
    // take the road of pictures far larger than the screen.
    if (i % 50 == 7)
        kind = {"jpg", {6000, 4000}, false};
    else if (i % 100 == 31)
        kind = {"png", {4800, 3200}, false};
    // Sizes vary a little within a kind, so no two steps fit the window the same way.
    const QSize size = kind.size + QSize((i * 37) % 61, (i * 53) % 47);
    QImage img(size, kind.seeThrough ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    img.fill(kind.seeThrough ? QColor(Qt::transparent) : QColor::fromHsv((i * 29) % 360, 120, 90));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor::fromHsv((i * 29) % 360, 200, 230));
    g.setColorAt(1, QColor::fromHsv((i * 29 + 140) % 360, 200, 120));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(size.width() * 0.1, size.height() * 0.1, size.width() * 0.8, size.height() * 0.8));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), qMax(12, size.height() / 12), QFont::Bold));
    p.drawText(img.rect(), Qt::AlignCenter, QString::number(i + 1));
    p.end();
    const QString stem = QStringLiteral("p%1").arg(i + 1, 4, 10, QLatin1Char('0'));
    // Qt writes no GIF: those go as PNG into gif-sources/ for a converter to finish.
    if (qstrcmp(kind.format, "gif") == 0)
        return QDir().mkpath(dir.filePath(QStringLiteral("gif-sources")))
            && img.save(dir.filePath(QStringLiteral("gif-sources/") + stem + QStringLiteral(".png")), "png");
    return img.save(dir.filePath(stem + u'.' + QLatin1String(kind.format)), kind.format, 85);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--mixed") == 0) {
        bool counted = false;
        const int count = QString::fromLocal8Bit(argv[2]).toInt(&counted);
        const QDir dir(QString::fromLocal8Bit(argv[3]));
        if (!counted || count < 1) {
            QTextStream(stderr) << Usage;
            return 2;
        }
        if (!QDir().mkpath(dir.path()))
            return 1;
        for (int i = 0; i < count; ++i) {
            if (!paintMixed(dir, i)) {
                QTextStream(stderr) << "korva-samples: cannot write picture " << i + 1 << "\n";
                return 1;
            }
        }
        return 0;
    }
    const QString argument = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
        QTextStream(stdout) << Usage;
        return 0;
    }
    // An option it does not know is no folder name ("./-x" names such a folder).
    if (argc != 2 || argument.isEmpty() || argument.startsWith(u'-')) {
        QTextStream(stderr) << Usage;
        return 2;
    }
    const QDir dir(argument);
    if (!QDir().mkpath(dir.path()))
        return 1;
    const bool ok = sunrise().save(dir.filePath(QStringLiteral("1-sunrise.jpg")), "JPG", 90)
        && tiles().save(dir.filePath(QStringLiteral("2-tiles.jpg")), "JPG", 90)
        && badge().save(dir.filePath(QStringLiteral("3-badge.png")))
        && tower().save(dir.filePath(QStringLiteral("4-tower.jpg")), "JPG", 90);
    return ok ? 0 : 1;
}
