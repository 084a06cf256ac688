// Keys from command files: every key code, with every shift state, written into a real command
// file and read by the listener, reaches the real key handler only when the remote-safe table
// allows it; and no allowed key reaches a command that leaves the window, in any of the
// window's modes.
#include "../keys/RecordingCommands.h"

#include "Fakes.h"
#include "Fixture.h"
#include "config/MeetingPoints.h"
#include "config/StartupFacts.h"
#include "keys/DesktopPrograms.h"
#include "keys/KeyHandler.h"
#include "reflection/CommandListener.h"
#include "reflection/RemoteKeys.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// What no key from a command file may reach: programs, documents, printing, mail, files written
// or deleted, pictures passed out of the window, pages rendered, settings changed, local lists.
const QStringList LeavesTheWindow{
    "start(", "sendToApp", "outputImages", "printImage", "mailPicture", "mailImages", "reflectImage",
    "carbonCopy", "lookAtThis", "takeALook", "setNetworkShare", "checkForUpdate", "reflectUrl",
    "fileLocalContent", "openSaveStrip", "copyCurrentToShare", "paste", "cloneWindow", "toggleOfflineMode",
    "shareTriggerCommand", "setTriggerCommand", "deleteCurrent(true)", "promptText", "runSearch",
    "acceptKeywordPanel", "getWebContent(?",
};

QString firstUnsafe(const QStringList &log)
{
    for (const QString &call : log)
        for (const QString &unsafe : LeavesTheWindow)
            if (call.startsWith(unsafe))
                return call;
    return {};
}

int g_refusals = 0;
QtMessageHandler g_previous = nullptr;
void countRefusals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "korva.reflection") == 0
        && message.startsWith(QLatin1String("command file refused")))
        ++g_refusals;
    else
        g_previous(type, context, message);
}

// One window's key handler behind the recording stand-in, set up in one of the window's modes.
struct Window {
    StartupFacts facts;
    RecordingCommands commands;
    RecordingLauncher launcher{commands.log};
    FakeSystemInfo system;
    DesktopPrograms programs{launcher, system};
    std::unique_ptr<KeyHandler> keys;

    Window(const QString &mode, const QString &picture)
    {
        facts.editorPath = picture; // an editor that exists, so F9 would start it
        facts.computerName = QStringLiteral("TESTBOX");
        commands.source = picture;
        commands.stickerShown = mode.contains(QLatin1String("sticker"));
        commands.pannable = true;
        commands.feed = mode.contains(QLatin1String("feed"));
        commands.colourLock = mode.contains(QLatin1String("colourLock"));
        commands.slideV = mode.contains(QLatin1String("vertical"));
        commands.monitors = 2;
        commands.clipboard = QStringLiteral("/etc/hostname");
        if (mode.contains(QLatin1String("hand"))) {
            commands.hand = true;
            commands.mouse = mode.contains(QLatin1String("mode2")) ? 2 : 1;
        }
        facts.kioskMode = mode.contains(QLatin1String("kiosk"));
        facts.isClone = mode.contains(QLatin1String("clone"));
        keys = std::make_unique<KeyHandler>(facts, commands.targets(programs));
        // Keyword typing and typed numbers are reached as a user reaches them.
        if (mode.contains(QLatin1String("typing")))
            keys->pressKey(Vk::letter('Q'), Vk::CtrlBit);
        if (mode.contains(QLatin1String("number")))
            keys->pressKey(Vk::Period, 0);
        if (mode.contains(QLatin1String("channel"))) {
            keys->noteKeyword(QStringLiteral("41"));
            keys->pressKey(Vk::Digit0 + 1, 0);
        }
        commands.log.clear();
    }
};

class HandlerTarget final : public CommandTarget {
public:
    Window *window = nullptr;
    bool panelOpen() const override { return window->keys->inputMode(); }
    void runKeyword(const QString &keyword) override { window->commands.record("runKeyword", keyword); }
    void goToChannel(QString &channel) override { window->commands.record("goToChannel", channel); }
    void setClipboardText(const QString &text) override { window->commands.record("setClipboardText", text); }
    void pasteSource(const QString &text) override { window->commands.record("pasteSource", text); }
    void pressKey(qint16 code, qint16 shift) override { window->keys->pressKey(code, shift); }
};

} // namespace

class TestRemoteKeys : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_picture;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // A painter that exists, so F4 would start it.
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("config/korva"))));
        fixture::write(m_dir.filePath(QStringLiteral("config/korva/programs.ini")), "[Programs]\nPainter=mypaint\n");
        m_picture = m_dir.filePath(QStringLiteral("a.jpg"));
        fixture::write(m_picture, "jpeg");
        g_previous = qInstallMessageHandler(countRefusals);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    // Allowed keys do through the command file exactly what they do from the keyboard; refused
    // keys reach nothing and are logged once each.
    void everyKeyThroughTheListener()
    {
        QTemporaryDir share;
        FakeSettings settings;
        settings.values[QLatin1String(Setting::Share)] = share.path();
        QVERIFY(QDir().mkpath(share.filePath(QLatin1String(ShareFile::CommandFolder))));
        HandlerTarget target;
        CommandListener listener(settings, target);
        listener.setComputerName(QStringLiteral("TESTBOX"));
        listener.setMirrorId(QStringLiteral("4242"));
        const QString file = share.filePath(QStringLiteral("_ZirediDOR/4242.txt"));

        int allowed = 0, refused = 0;
        qint64 second = 1800000000;
        for (int code = 0; code < 256; ++code) {
            for (int shift = 0; shift <= 8; ++shift) {
                Window direct(QString(), m_picture);
                direct.keys->pressKey(qint16(code), qint16(shift));
                const bool mayPress = RemoteKeys::refusal(qint16(code), qint16(shift), false).isEmpty();

                Window remote(QString(), m_picture);
                target.window = &remote;
                fixture::write(file, QStringLiteral("%1,%2").arg(code).arg(shift).toUtf8());
                const timespec times[2] = {{time_t(++second), 0}, {time_t(second), 0}};
                ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0);
                const int before = g_refusals;
                listener.processMirrorCommand(QStringLiteral("FILE"));
                const QString key = RemoteKeys::keyName(qint16(code), qint16(shift));
                if (mayPress) {
                    ++allowed;
                    QVERIFY2(remote.commands.log == direct.commands.log, qPrintable(key));
                    QVERIFY2(g_refusals == before, qPrintable(key));
                } else {
                    ++refused;
                    QVERIFY2(remote.commands.log.isEmpty(), qPrintable(key + ": " + remote.commands.log.join(u' ')));
                    QVERIFY2(g_refusals == before + 1, qPrintable(key));
                }
            }
        }
        // Both kinds were met, so neither half of the loop was empty.
        QVERIFY(allowed > 0 && refused > 0);
    }

    void noAllowedKeyLeavesTheWindow_data()
    {
        QTest::addColumn<QString>("mode");
        for (const char *mode : {"draw", "hand", "hand mode2", "hand sticker", "hand mode2 sticker", "colourLock",
                                 "vertical", "hand vertical", "feed", "typing", "number", "channel", "kiosk",
                                 "clone"})
            QTest::newRow(mode) << QString::fromLatin1(mode);
    }
    void noAllowedKeyLeavesTheWindow()
    {
        QFETCH(QString, mode);
        for (int code = 0; code < 256; ++code) {
            for (int shift = 0; shift < 8; ++shift) {
                if (!RemoteKeys::refusal(qint16(code), qint16(shift), false).isEmpty())
                    continue;
                Window window(mode, m_picture);
                window.keys->pressKey(qint16(code), qint16(shift));
                const QString unsafe = firstUnsafe(window.commands.log);
                QVERIFY2(unsafe.isEmpty(), qPrintable(RemoteKeys::keyName(qint16(code), qint16(shift)) + " reaches " + unsafe));
            }
        }
    }

    // The keys a user reaches for from another machine, and the ones the share's writers
    // must never press.
    void theTableAtAGlance_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("Right") << int(Vk::Right) << 0 << true;
        QTest::newRow("S slideshow") << int(Vk::letter('S')) << 0 << true;
        QTest::newRow("Ctrl+W listening") << int(Vk::letter('W')) << 2 << true;
        QTest::newRow("Alt+F5 feed again") << int(Vk::functionKey(5)) << 4 << true;
        QTest::newRow("Shift+Alt+F5 carbon copy in hand modes") << int(Vk::functionKey(5)) << 5 << false;
        QTest::newRow("F7 send") << int(Vk::functionKey(7)) << 0 << false;
        QTest::newRow("Ctrl+T trigger") << int(Vk::letter('T')) << 2 << false;
        QTest::newRow("Ctrl+U snapshot") << int(Vk::letter('U')) << 2 << false;
        QTest::newRow("Alt+R reflect") << int(Vk::letter('R')) << 4 << false;
        QTest::newRow("Ctrl+V paste") << int(Vk::letter('V')) << 2 << false;
        QTest::newRow("Ctrl+Del") << int(Vk::Del) << 2 << false;
        QTest::newRow("Right with bit 8") << int(Vk::Right) << 8 << false;
        QTest::newRow("negative code") << -39 << 0 << false;
    }
    // The README's table says what the code does, row for row.
    void theReadmeShowsTheTable()
    {
        QFile readme(QStringLiteral(KORVA_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        for (const RemoteKeys::Rule &rule : RemoteKeys::rules()) {
            const QString row = QStringLiteral("| %1 | %2 |").arg(QLatin1String(rule.allowed ? "allowed" : "refused"),
                                                                   QLatin1String(rule.what));
            QVERIFY2(text.contains(row), qPrintable(row));
        }
    }

    void theTableAtAGlance()
    {
        QFETCH(int, code);
        QFETCH(int, shift);
        QFETCH(bool, allowed);
        QCOMPARE(RemoteKeys::refusal(qint16(code), qint16(shift), false).isEmpty(), allowed);
        // An open panel holds the user's typing: nothing from a command file reaches it.
        QVERIFY(!RemoteKeys::refusal(qint16(code), qint16(shift), true).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRemoteKeys)
#include "tst_remotekeys.moc"
