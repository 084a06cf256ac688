/*
 * Helpers for end-to-end tests that run the program's binaries in a private sandbox and drive them
 * on the X display named by KORVA_E2E_DISPLAY. Sandbox builds a temporary directory tree and an
 * environment that points HOME, the XDG directories, TMPDIR and KORVA_HOME into it, then runs
 * programs to completion or hands that environment to Program, which owns a launched process and
 * finds its windows. The free functions pass each X tool command through x(), which targets the
 * test display, to read geometry, state, titles, clipboard and pixels or to send keys. The image
 * helpers build test pictures and check screenshots against expected pixels or text.
 */
#include "E2e.h"

#include <array>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace e2e {

bool haveDisplay()
{
    // The display comes only from KORVA_E2E_DISPLAY, never from DISPLAY, and an unset or empty
    // variable counts as no display.
    return !qEnvironmentVariableIsEmpty("KORVA_E2E_DISPLAY");
}

QString binPath(const QString &program)
{
    // Joins with a slash, so "korva-main" becomes the KORVA_BIN_DIR path followed by
    // "/korva-main".
    return QStringLiteral(KORVA_BIN_DIR) + u'/' + program;
}

Sandbox::Sandbox()
{
    // Creates every subdirectory before any path is handed out; mkpath results are not checked.
    for (const char *sub : {"home", "config", "data", "cache", "tmp", "korva", "share"})
        QDir(m_dir.path()).mkpath(QLatin1String(sub));
    // Starts from the caller's environment so variables such as PATH survive, then overrides every
    // location a run could write to.
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    env.insert(QStringLiteral("TMPDIR"), tempDir());
    env.insert(QStringLiteral("KORVA_HOME"), korvaHome());
    // No web request may leave the machine: an unused local port refuses at once.
    env.insert(QStringLiteral("KORVA_SITE_BASE"), QStringLiteral("http://127.0.0.1:9"));
    // Without a test display, any DISPLAY inherited from the caller stays in place.
    if (haveDisplay())
        env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("KORVA_E2E_DISPLAY"));
    // Removing the variable keeps a platform chosen for the test process itself from carrying over
    // to the programs under test.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
}

// Blocks until the program ends or timeoutMs passes; a crash gives exitCode -1, so it cannot pass
// for a real exit code.
RunResult Sandbox::run(const QString &program, const QStringList &args, int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    RunResult r;
    // A program that fails to start also lands here, because waitForFinished returns false at
    // once, so it is reported as "timed out" too.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // The kill is followed by a bounded wait of two seconds to reap the process.
        p.waitForFinished(2000);
        r.err = QStringLiteral("timed out");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString Sandbox::korvaMain(const QStringList &args) const
{
    // A failing command only logs a warning; the caller still gets the trimmed stdout, which may
    // be empty.
    const RunResult r = run(binPath(QStringLiteral("korva-main")), args);
    if (r.exitCode != 0)
        qWarning() << "korva-main" << args << "failed:" << r.err;
    return r.out.trimmed();
}

void Sandbox::initMain(bool mirrorRanBefore) const
{
    // init always runs first; the setting below is written only afterwards, and only when
    // mirrorRanBefore is true.
    korvaMain({QStringLiteral("init")});
    if (mirrorRanBefore)
        korvaMain({QStringLiteral("set"), QStringLiteral("Addon.Dovodi"), QStringLiteral(KORVA_BIN_DIR)});
}

QString Sandbox::setting(const QString &key) const
{
    // Returns the trimmed output of "get KEY"; a failing call warns and yields whatever was
    // printed.
    return korvaMain({QStringLiteral("get"), key});
}

// Starts the process asynchronously with the sandbox environment and waits up to five seconds for
// it to start; that result is not checked.
Program::Program(const Sandbox &sandbox, const QString &program, const QStringList &args)
    : m_process(std::make_unique<QProcess>())
{
    m_process->setProcessEnvironment(sandbox.env);
    m_process->start(program, args);
    m_process->waitForStarted(5000);
}

// Asks the process to end with terminate first, so it can shut down on its own, and kills it only
// if it is still alive after three seconds.
Program::~Program()
{
    if (running()) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
}

bool Program::waitForExit(int timeoutMs)
{
    // A process that has already ended counts as success at once; otherwise the result is true
    // only if it ends within timeoutMs.
    return !running() || m_process->waitForFinished(timeoutMs);
}

qint64 Program::peakMemoryKb() const
{
    // VmHWM is the peak resident memory in kB. A line "VmHWM:\t  12345 kB" yields 12345. An ended
    // process, an unreadable file or a missing line gives -1.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
    if (!running() || !status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QString Program::stderrText()
{
    // Returns only the stderr that arrived since the last read; each call consumes it.
    return QString::fromUtf8(m_process->readAllStandardError());
}

// Polls xdotool for the process's visible windows and returns the first one whose title starts
// with titlePrefix, or the first window at all if the prefix is empty. It returns an empty string
// on timeout or when the process exits first.
QString Program::window(const QString &titlePrefix, int timeoutMs)
{
    QString found;
    waitFor([&] {
        const RunResult r = x({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--pid"), QString::number(pid())},
                              2000);
        for (const QString &id : r.out.split(u'\n', Qt::SkipEmptyParts)) {
            if (titlePrefix.isEmpty() || title(id).startsWith(titlePrefix)) {
                found = id.trimmed();
                return true;
            }
        }
        // Stopping when the process has gone avoids waiting the full timeout for a window that can
        // no longer appear.
        return !running();
    }, timeoutMs);
    return found;
}

// One snapshot with no waiting; the list is empty while no window is visible yet.
QStringList Program::windows() const
{
    return x({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
              QString::number(pid())})
        .out.split(u'\n', Qt::SkipEmptyParts);
}

// Runs command.first() with the rest as arguments, with DISPLAY set to the test display. A timeout
// returns a default RunResult with no error text. Unlike Sandbox::run, a crash is not turned into
// -1, and raw keeps stdout as bytes for binary output such as PNG.
RunResult x(const QStringList &command, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("KORVA_E2E_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(command.first(), command.mid(1));
    RunResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        return r;
    }
    r.exitCode = p.exitCode();
    r.raw = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.raw);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

namespace {
// A rectangle from a tool's "NAME<separator>VALUE" lines, one name for each of x, y, width
// and height.
QRect rectFromLines(const QString &text, QChar separator, const std::array<QLatin1String, 4> &names)
{
    // Each line is split at its first separator and the rest is parsed as an integer, non-numbers
    // giving 0; unknown names are ignored. moveLeft and moveTop keep the size, so the lines may
    // come in any order, e.g. "WIDTH=640" sets only the width.
    QRect g;
    for (const QString &line : text.split(u'\n')) {
        const QString name = line.section(separator, 0, 0).trimmed();
        const int v = line.section(separator, 1).trimmed().toInt();
        if (name == names[0])
            g.moveLeft(v);
        else if (name == names[1])
            g.moveTop(v);
        else if (name == names[2])
            g.setWidth(v);
        else if (name == names[3])
            g.setHeight(v);
    }
    return g;
}
} // namespace

QRect geometry(const QString &window)
{
    // --shell prints lines such as "X=10" and "WIDTH=640".
    const RunResult r = x({QStringLiteral("xdotool"), QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    return rectFromLines(r.out, u'=', {QLatin1String("X"), QLatin1String("Y"), QLatin1String("WIDTH"), QLatin1String("HEIGHT")});
}

SplitMonitors::SplitMonitors()
{
    // The string has the form width/mm x height/mm: each monitor is 960 by 1080 pixels, with a
    // physical size of 254 by 286 mm.
    const QString mm = QStringLiteral("960/254x1080/286");
    // L starts at x 0 and R at x 960, side by side; "none" gives each monitor no output of its
    // own.
    x({QStringLiteral("xrandr"), QStringLiteral("--setmonitor"), QStringLiteral("L"), mm + QStringLiteral("+0+0"), QStringLiteral("none")});
    x({QStringLiteral("xrandr"), QStringLiteral("--setmonitor"), QStringLiteral("R"), mm + QStringLiteral("+960+0"), QStringLiteral("none")});
}

SplitMonitors::~SplitMonitors()
{
    // Deleting both monitors in the destructor limits the split to the object's lifetime.
    x({QStringLiteral("xrandr"), QStringLiteral("--delmonitor"), QStringLiteral("L")});
    x({QStringLiteral("xrandr"), QStringLiteral("--delmonitor"), QStringLiteral("R")});
}

QRect absoluteGeometry(const QString &window)
{
    // xwininfo prints lines such as "Absolute upper-left X:  10", so the colon is the separator.
    const RunResult r = x({QStringLiteral("xwininfo"), QStringLiteral("-id"), window});
    return rectFromLines(r.out, u':',
                         {QLatin1String("Absolute upper-left X"), QLatin1String("Absolute upper-left Y"),
                          QLatin1String("Width"), QLatin1String("Height")});
}

QStringList windowState(const QString &window)
{
    // xprop prints, e.g., "_NET_WM_STATE(ATOM) = _NET_WM_STATE_MAXIMIZED_VERT,
    // _NET_WM_STATE_MAXIMIZED_HORZ", giving those two atom names; output without an equals sign,
    // such as when the property is not set, gives an empty list.
    const QString out = x({QStringLiteral("xprop"), QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")}).out;
    const qsizetype equals = out.indexOf(u'=');
    if (equals < 0)
        return {};
    QStringList atoms;
    for (const QString &atom : out.mid(equals + 1).split(u',', Qt::SkipEmptyParts))
        atoms << atom.trimmed();
    return atoms;
}

bool compositorRunning()
{
    Display *display = XOpenDisplay(qEnvironmentVariable("KORVA_E2E_DISPLAY").toLocal8Bit().constData());
    if (!display)
        return false;
    // Under EWMH a compositing manager owns the _NET_WM_CM_S0 selection for screen 0, so an owner
    // means a compositor is running.
    const Atom selection = XInternAtom(display, "_NET_WM_CM_S0", False);
    const bool owned = XGetSelectionOwner(display, selection) != None;
    XCloseDisplay(display);
    return owned;
}

QString title(const QString &window)
{
    return x({QStringLiteral("xdotool"), QStringLiteral("getwindowname"), window}).out.trimmed();
}

// Gives the window the keyboard focus, unless it has it already.
static void focus(const QString &window)
{
    // Skips windowfocus when the window already has the focus; --sync makes that call wait until
    // the focus has moved.
    if (x({QStringLiteral("xdotool"), QStringLiteral("getwindowfocus")}).out.trimmed() == window)
        return;
    x({QStringLiteral("xdotool"), QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

void key(const QString &window, const QStringList &keys)
{
    focus(window);
    // The keys are xdotool key names, sent with 30 ms between them.
    x(QStringList{QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + keys);
}

// Sends key events through XTest instead of xdotool. Each combo such as "ctrl+shift+t" maps to
// Control_L, Shift_L and t; all keys are pressed in that order and then released in reverse.
void rawKeys(const QString &window, const QStringList &combos)
{
    focus(window);
    Display *display = XOpenDisplay(qEnvironmentVariable("KORVA_E2E_DISPLAY").toLocal8Bit().constData());
    if (!display)
        return;
    for (const QString &combo : combos) {
        QList<KeyCode> codes;
        for (const QString &name : combo.split(u'+')) {
            QString sym = name;
            if (sym.compare(QLatin1String("alt"), Qt::CaseInsensitive) == 0)
                sym = QStringLiteral("Alt_L");
            else if (sym.compare(QLatin1String("ctrl"), Qt::CaseInsensitive) == 0)
                sym = QStringLiteral("Control_L");
            else if (sym.compare(QLatin1String("shift"), Qt::CaseInsensitive) == 0)
                sym = QStringLiteral("Shift_L");
            codes << XKeysymToKeycode(display, XStringToKeysym(sym.toLatin1().constData()));
        }
        for (KeyCode c : codes)
            XTestFakeKeyEvent(display, c, True, 0);
        for (auto it = codes.crbegin(); it != codes.crend(); ++it)
            XTestFakeKeyEvent(display, *it, False, 0);
        // XSync pushes the events to the server before the 30 ms pause between combos.
        XSync(display, False);
        QThread::msleep(30);
    }
    XCloseDisplay(display);
}

void setClipboard(const QString &text)
{
    // xclip stays running in the background as the clipboard owner, so it is started detached. The
    // text travels as $1 rather than inside the script, so quotes or spaces cannot change the
    // command, and printf %s adds no newline.
    QProcess::startDetached(QStringLiteral("sh"),
                            {QStringLiteral("-c"), QStringLiteral("printf %s \"$1\" | DISPLAY=\"$2\" xclip -selection clipboard"),
                             QStringLiteral("sh"), text, qEnvironmentVariable("KORVA_E2E_DISPLAY")});
    // Waits up to five seconds until reading the clipboard back gives exactly the text.
    waitFor([&] {
        return x({QStringLiteral("xclip"), QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}).out == text;
    }, 5000);
}

void stopClipboard()
{
    // Ends the clipboard ownership by killing any process named exactly xclip.
    x({QStringLiteral("pkill"), QStringLiteral("-x"), QStringLiteral("xclip")});
}

void setNumLock(bool on)
{
    // Reads the "Num Lock:   on" line of xset q.
    auto isOn = [] {
        return x({QStringLiteral("xset"), QStringLiteral("q")}).out.contains(QRegularExpression(QStringLiteral("Num Lock:\\s+on")));
    };
    // Toggles only when the state differs, then waits up to three seconds for it to take effect.
    if (isOn() != on)
        x({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Num_Lock")});
    waitFor([&] { return isOn() == on; }, 3000);
}

QImage grab(const QString &window)
{
    // ImageMagick writes a PNG to stdout; a failure decodes to a null image.
    const RunResult r = x({QStringLiteral("import"), QStringLiteral("-window"), window, QStringLiteral("png:-")});
    return QImage::fromData(r.raw, "PNG");
}

QImage grabScreen()
{
    // Straight from the X server: ImageMagick's import walks every window first, which
    // under a compositing window manager takes seconds.
    Display *display = XOpenDisplay(qEnvironmentVariable("KORVA_E2E_DISPLAY").toLocal8Bit().constData());
    if (!display)
        return {};
    // A server that cannot show its root window (XWayland's) answers with an error, not a picture.
    static bool failed = false;
    // The Xlib error handler is a plain function pointer, so the captureless lambda can report
    // only through this static flag, which is reset on every call.
    failed = false;
    const auto previous = XSetErrorHandler([](Display *, XErrorEvent *) {
        failed = true;
        return 0;
    });
    XWindowAttributes root{};
    QImage picture;
    if (XGetWindowAttributes(display, DefaultRootWindow(display), &root)) {
        XImage *image = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(root.width),
                                  unsigned(root.height), AllPlanes, ZPixmap);
        // XSync makes any error for XGetImage arrive, and set the flag, before it is checked.
        XSync(display, False);
        // Only 32-bit pixels match Format_RGB32; any other depth gives a null image.
        if (image && !failed && image->bits_per_pixel == 32) {
            // copy() detaches the picture from the XImage buffer before XDestroyImage frees it.
            picture = QImage(reinterpret_cast<const uchar *>(image->data), image->width, image->height,
                             image->bytes_per_line, QImage::Format_RGB32)
                          .copy();
        }
        if (image)
            XDestroyImage(image);
    }
    // The previous handler is restored on every path that opened the display.
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return picture;
}

bool screenReadable()
{
    return !grabScreen().isNull();
}

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Alpha is ignored and each channel must differ by strictly less than tolerance; with tolerance 10
// and red 200, only 191 to 209 pass.
bool near(QRgb pixel, QColor colour, int tolerance)
{
    return qAbs(qRed(pixel) - colour.red()) < tolerance && qAbs(qGreen(pixel) - colour.green()) < tolerance
        && qAbs(qBlue(pixel) - colour.blue()) < tolerance;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 100 applies to lossy formats; if saving fails, bytes may stay empty.
    image.save(&buffer, format, 100);
    return bytes;
}

QImage quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    // For odd sizes the right and bottom parts take the extra pixel: width 5 gives red 2 and green
    // 3 columns.
    p.fillRect(0, 0, width / 2, height / 2, Qt::red);
    p.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    p.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

QImage speckled(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    // The same seed always gives the same picture; each pixel takes the top three bytes of a fresh
    // linear congruential step as red, green and blue.
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = qRgb(int(state >> 24), int((state >> 16) & 0xff), int((state >> 8) & 0xff));
        }
    }
    return image;
}

bool samePixels(const QImage &a, const QImage &b)
{
    // QImage's own comparison also compares colour spaces, which screenshots carry and
    // painted pictures do not; only the pixels matter here.
    if (a.size() != b.size())
        return false;
    // Converting both images lets pictures in different formats compare equal.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (qRgb(qRed(p[col]), qGreen(p[col]), qBlue(p[col])) != qRgb(qRed(q[col]), qGreen(q[col]), qBlue(q[col])))
                return false;
    }
    return true;
}

// Draws text in ink on the background, then tries every offset where its box fits inside shot, and
// returns true at the first match.
bool showsText(const QImage &shot, const QString &text, const QFont &font, QColor ink, QColor background)
{
    const QFontMetrics metrics(font);
    QImage drawn(metrics.horizontalAdvance(text) + 8, metrics.height() + 4, QImage::Format_RGB32);
    drawn.fill(background);
    {
        QPainter p(&drawn);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(4, 2 + metrics.ascent(), text);
    }
    // Grey levels from the ink (0) to the background (1): the clear ink of the drawing, and
    // the clear background between its letters.
    const double inkGrey = qGray(ink.rgb()), range = qGray(background.rgb()) - inkGrey;
    auto level = [&](QRgb pixel) { return (qGray(pixel) - inkGrey) / range; };
    QList<QPoint> inked;
    QRect box;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (level(drawn.pixel(x, y)) < 0.35) {
                inked << QPoint(x, y);
                box |= QRect(x, y, 1, 1);
            }
    // Ink must be at least 30 grey levels darker than the background, so light text on a dark
    // background always returns false.
    if (inked.isEmpty() || shot.isNull() || range < 30)
        return false;
    QList<QPoint> clear;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (level(drawn.pixel(x, y)) > 0.95)
                clear << QPoint(x, y);
    // About 2% of the ink may be missing: 1000 inked pixels allow 20 misses.
    const int allowed = int(inked.size()) / 50;
    // Offsets run from the box's top-left at shot pixel 0,0 until its bottom-right would leave the
    // shot.
    for (int top = -box.top(); top + box.bottom() < shot.height(); ++top)
        for (int left = -box.left(); left + box.right() < shot.width(); ++left) {
            const QPoint offset(left, top);
            int misses = 0;
            bool fits = true;
            for (const QPoint &at : std::as_const(inked)) {
                if (level(shot.pixel(at + offset)) < 0.6)
                    continue;
                // The last letter must be there whole: a cut ends the text early.
                if (at.x() >= box.right() - 2 || ++misses > allowed) {
                    fits = false;
                    break;
                }
            }
            for (qsizetype i = 0; fits && i < clear.size(); ++i)
                if (level(shot.pixel(clear[i] + offset)) < 0.35 && ++misses > 2 * allowed + 2)
                    fits = false;
            if (fits)
                return true;
        }
    return false;
}

} // namespace e2e
