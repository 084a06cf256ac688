// korva-main: a stand-in for the main application, doing through the meeting points what it
// would do: initialise the shared settings, read and write them, and write command files
// for a running window into the shared folder.
//
//   korva-main init
//   korva-main get KEY
//   korva-main set KEY VALUE
//   korva-main send TEXT [--id ID]

#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "config/SettingsStore.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QSysInfo>
#include <QTextStream>

#include <cstring>

namespace {

// Exit status 2 marks wrong arguments, apart from 1, which send returns when the work itself
// fails.
int usage()
{
    QTextStream(stderr) << "usage: korva-main init | get KEY | set KEY VALUE | send TEXT [--id ID]\n";
    return 2;
}

// Each init writes three settings. The signature is the MD5 hex of the host name joined with the
// current time in milliseconds, so two inits on one machine at different moments give different
// signatures.
int init(SettingsStore &store)
{
    store.setValue(QLatin1String(Setting::Version), QStringLiteral("9.4.2"));
    const QByteArray seed = QSysInfo::machineHostName().toUtf8() + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    store.setValue(QLatin1String(Setting::Signature),
                   QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Md5).toHex()));
    // Local time, not UTC, to the second.
    store.setValue(QLatin1String(Setting::LastRun),
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return 0;
}

// An id given on the command line wins; otherwise the one stored under the mirror setting is used,
// and with neither, nothing is written.
int send(SettingsStore &store, const QString &text, QString id)
{
    if (id.isEmpty())
        id = store.value(QLatin1String(Setting::MirrorId));
    if (id.isEmpty()) {
        QTextStream(stderr) << "korva-main: no window has registered in " << Setting::MirrorId << "; give --id\n";
        return 1;
    }
    // An empty result means no share is set.
    const QString folder = ProductPaths::inShare(store, QLatin1String(ShareFile::CommandFolder));
    if (folder.isEmpty()) {
        QTextStream(stderr) << "korva-main: no share is set in " << Setting::Share << '\n';
        return 1;
    }
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "korva-main: cannot make " << folder << '\n';
        return 1;
    }
    // The file is named after the window id, as <id>.txt.
    const QString file = folder + u'/' + id + QLatin1String(".txt");
    // A nonzero return is taken as an errno value and printed with strerror.
    if (const int err = AtomicFile::write(file, text.toUtf8())) {
        QTextStream(stderr) << "korva-main: cannot write " << file << ": " << strerror(err) << '\n';
        return 1;
    }
    // On success the written file's path goes to standard output.
    QTextStream(stdout) << file << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    FileSettingsStore store;
    const QString verb = args[0];
    // Each verb needs its exact number of arguments; anything else falls through to usage.
    if (verb == QLatin1String("init") && args.size() == 1)
        return init(store);
    if (verb == QLatin1String("get") && args.size() == 2) {
        QTextStream(stdout) << store.value(args[1]) << '\n';
        return 0;
    }
    if (verb == QLatin1String("set") && args.size() == 3) {
        store.setValue(args[1], args[2]);
        return 0;
    }
    // --id is accepted only as the third argument, after the text, so "send TEXT --id ID" works
    // while "send --id ID TEXT" prints usage.
    if (verb == QLatin1String("send") && (args.size() == 2 || (args.size() == 4 && args[2] == QLatin1String("--id"))))
        return send(store, args[1], args.size() == 4 ? args[3] : QString());
    return usage();
}
