#pragma once
// Helpers for end-to-end tests: each test gets its own settings, data and temporary
// folders, starts the real programs from the build, and looks at their windows from
// outside through xdotool and ImageMagick on the X display that scripts/xrun provides.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace e2e {

// True when scripts/xrun provides a private display; tests skip otherwise, so that a
// developer's own desktop never gets test windows.
bool haveDisplay();
QString binPath(const QString &program);

struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray raw; // standard output as bytes
};

// Private folders for one test, and the environment that points the programs at them.
class Sandbox {
public:
    Sandbox();
    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString configHome() const { return path(QStringLiteral("config")); }
    QString korvaHome() const { return path(QStringLiteral("korva")); }
    QString tempDir() const { return path(QStringLiteral("tmp")); }
    QProcessEnvironment env;

    RunResult run(const QString &program, const QStringList &args, int timeoutMs = 10000) const;
    // As after the main application's first run; with mirrorRanBefore also as after an
    // earlier start of the window, so no first-run greeting appears.
    void initMain(bool mirrorRanBefore = true) const;
    // korva-main with these arguments; warns when it does not exit 0.
    QString korvaMain(const QStringList &args) const;
    QString setting(const QString &key) const;

private:
    QTemporaryDir m_dir;
};

// A started program that is stopped when the object goes.
class Program {
public:
    Program(const Sandbox &sandbox, const QString &program, const QStringList &args);
    ~Program();
    qint64 pid() const { return m_process->processId(); }
    bool running() const { return m_process->state() != QProcess::NotRunning; }
    bool waitForExit(int timeoutMs);
    int exitCode() const { return m_process->exitCode(); }
    // Ended by a signal (a crash, an abort) rather than by exiting.
    bool crashed() const { return !running() && m_process->exitStatus() == QProcess::CrashExit; }
    // The most memory the process has held so far (VmHWM), in KiB; -1 once it has ended.
    qint64 peakMemoryKb() const;
    QString stderrText();
    // The program's visible window (the first whose title begins with titlePrefix, when
    // given); waits for it to appear. Empty when it does not.
    QString window(const QString &titlePrefix = QString(), int timeoutMs = 10000);
    // Every visible window of the program, as it is now.
    QStringList windows() const;

private:
    std::unique_ptr<QProcess> m_process;
};

// Runs a command on the display and returns its standard output.
RunResult x(const QStringList &command, int timeoutMs = 10000);
QRect geometry(const QString &window);
// Where the window is on the screen, whatever frame a window manager has put around it.
QRect absoluteGeometry(const QString &window);
// The window manager's state atoms of the window (_NET_WM_STATE_ABOVE...).
QStringList windowState(const QString &window);
// A compositing manager holds the screen's _NET_WM_CM_S0 selection.
bool compositorRunning();
QString title(const QString &window);
void key(const QString &window, const QStringList &keys);
// Presses keys by their key codes through the XTEST extension, e.g. "alt+KP_2", with no
// modifier of its own added or toggled on the way (xdotool toggles NumLock around keypad
// keys, which the program sees as NumLock presses).
void rawKeys(const QString &window, const QStringList &combos);
// Puts text on the display's clipboard (through xclip, which stays to serve it; stopClipboard
// ends it) and waits until the clipboard holds it.
void setClipboard(const QString &text);
void stopClipboard();
// Sets the keyboard's NumLock; keypad digits then reach programs as digits (on) or as
// navigation keys (off).
void setNumLock(bool on);
QImage grab(const QString &window);
QImage grabScreen();
// Whether the X server shows its whole screen to a client (XWayland shows only windows).
bool screenReadable();

// The screen as two monitors side by side, L at 0,0 and R at 960,0, each 960 × 1080, until
// the object goes.
struct SplitMonitors {
    SplitMonitors();
    ~SplitMonitors();
    SplitMonitors(const SplitMonitors &) = delete;
    SplitMonitors &operator=(const SplitMonitors &) = delete;
};

// Waits for a condition while letting events run; true when it came in time.
template <typename F>
bool waitFor(F condition, int timeoutMs = 10000);

// A picture of one colour.
QImage solid(QSize size, QColor colour);
// A picture of the given size made of four coloured quarters: red, green, blue, yellow.
QImage quarters(int width, int height);
// A picture whose every pixel is its own: shown scaled or shifted by a pixel, it no longer
// matches itself.
QImage speckled(QSize size, int seed);
bool samePixels(const QImage &a, const QImage &b);
// A screen pixel against a colour: each channel within the tolerance (scaling and JPEG blur
// move colours a little).
bool near(QRgb pixel, QColor colour, int tolerance = 12);
// The picture in a file format ("png", "jpg", "gif"...) at full quality, as a server would send it.
QByteArray encoded(const QImage &image, const char *format);
// Whether a screenshot shows the whole text in the font (this test process has the programs'
// fonts, on the same display), in the ink colour on the background colour: the text is drawn
// here and looked for, so a text cut by its control or its panel is not found.
bool showsText(const QImage &shot, const QString &text, const QFont &font, QColor ink = Qt::black,
               QColor background = Qt::white);

} // namespace e2e

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template <typename F>
bool e2e::waitFor(F condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}
