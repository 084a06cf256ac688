// How long a command written into the command folder takes until the window has acted on
// it: a real window (offscreen) is told to show one picture, then the other, by command
// files written the way the main application writes them (a new file renamed into place).
// Once with folder events (a local disk) and a few rounds with the poll alone (a share that
// sends no events).
//
//   bench_commandfolder [ROUNDS] [FOLDER]     FOLDER: where the share lies (default: a new
//                                            temporary folder)
#include "app/MirrorController.h"
#include "app/MirrorWindow.h"
#include "app/WindowRegistry.h"
#include "config/MeetingPoints.h"
#include "app/SystemServices.h"
#include "platform/AtomicFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

struct Figures {
    QList<double> ms;
    void print(QTextStream &out, const char *label) const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.isEmpty())
            return;
        const auto at = [&](double q) { return sorted[qMin(sorted.size() - 1, qsizetype(q * sorted.size()))]; };
        out << label << ": median " << at(0.5) << " ms, 95th " << at(0.95) << " ms, min " << sorted.first()
            << " ms, max " << sorted.last() << " ms (" << sorted.size() << " commands)\n";
        out.flush();
    }
};

// Writes the command and waits until the window has carried it out; the time in ms, or -1.
double timeOne(CommandListener &listener, const QString &file, const QString &picture)
{
    QEventLoop loop;
    bool done = false;
    const auto connection = QObject::connect(&listener, &CommandListener::commandHandled, &loop,
                                             [&](const MirrorCommand &command) {
                                                 if (command.kind == MirrorCommand::Kind::Paste) {
                                                     done = true;
                                                     loop.quit();
                                                 }
                                             });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    AtomicFile::write(file, picture.toUtf8());
    if (!done)
        loop.exec();
    QObject::disconnect(connection);
    return done ? double(t.nsecsElapsed()) / 1e6 : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("KORVA_HOME", QFile::encodeName(home.filePath(QStringLiteral("korva"))));
    qputenv("KORVA_SITE_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? qMax(1, args[1].toInt()) : 50;
    const QString share = args.size() > 2 ? args[2] : home.filePath(QStringLiteral("share"));
    QDir().mkpath(share + QLatin1String("/_ZirediDOR"));

    SystemServices system;
    SettingsStore &settings = system.settings;
    settings.setValue(QLatin1String(Setting::Version), QStringLiteral("9.4.2"));
    settings.setValue(QLatin1String(Setting::Signature), QStringLiteral("0123456789abcdef0123456789abcdef"));
    settings.setValue(QLatin1String(Setting::MirrorFolder), QCoreApplication::applicationDirPath());
    settings.setValue(QLatin1String(Setting::Share), share);

    QStringList pictures;
    for (int i = 0; i < 2; ++i) {
        pictures << home.filePath(QStringLiteral("pic%1.jpg").arg(i));
        QImage picture(320 + 40 * i, 240, QImage::Format_RGB32);
        picture.fill(i ? Qt::darkBlue : Qt::darkRed);
        picture.save(pictures.last());
    }

    WindowRegistry windows(
        system.forWindows(ProgramFile{QCoreApplication::applicationFilePath(), QStringLiteral("1.0.0")}));
    MirrorWindow *window = windows.openFirst(pictures[0]);
    if (!window) {
        out << "the window did not open\n";
        return 1;
    }
    window->show();
    CommandListener &listener = window->controller().listener();
    // As the window names itself once it has the focus.
    listener.setMirrorId(QString::number(QCoreApplication::applicationPid()));
    listener.toggleListening();
    const QString file = listener.commandFilePath();
    out << "share " << share << (listener.watching() ? " (folder events)" : " (no folder events)") << Qt::endl;

    Figures events;
    for (int i = 0; i < rounds; ++i)
        events.ms << timeOne(listener, file, pictures[(i + 1) % 2]);
    events.print(out, "events");

    listener.setEventsEnabled(false);
    Figures poll;
    for (int i = 0; i < qMin(rounds, 3); ++i)
        poll.ms << timeOne(listener, file, pictures[i % 2]);
    poll.print(out, "poll alone");
    listener.toggleListening();
    return 0;
}
