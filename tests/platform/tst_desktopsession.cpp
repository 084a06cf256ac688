// The display road: X11 wherever a Wayland session runs XWayland, unless the user chose a
// platform; Qt's own choice everywhere else.
#include "platform/DesktopSession.h"

#include <QTest>

class TestDesktopSession : public QObject {
    Q_OBJECT
private slots:
    void platformToRequest_data()
    {
        // The columns are the fields of DesktopSession::Environment in its order, plus the
        // platform expected back, where an empty value means no request.
        QTest::addColumn<QByteArray>("qpaPlatform");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("x11Display");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<bool>("platformArgument");
        QTest::addColumn<QByteArray>("requested");

        QTest::newRow("X11 session") << QByteArray() << QByteArray() << QByteArray(":0") << QByteArray("x11") << false
                                     << QByteArray();
        // A Wayland display together with an X display asks for xcb.
        QTest::newRow("Wayland with XWayland") << QByteArray() << QByteArray("wayland-0") << QByteArray(":1")
                                               << QByteArray("wayland") << false << QByteArray("xcb");
        // The session type alone is enough to mark Wayland, and it is compared without regard to
        // case.
        QTest::newRow("Wayland display only named by the session type")
            << QByteArray() << QByteArray() << QByteArray(":1") << QByteArray("Wayland") << false << QByteArray("xcb");
        // Without an X display there is nothing for xcb to reach, so nothing is requested.
        QTest::newRow("Wayland without XWayland") << QByteArray() << QByteArray("wayland-0") << QByteArray()
                                                  << QByteArray("wayland") << false << QByteArray();
        // A platform the user chose, set beforehand or given as the -platform argument, always
        // leaves the choice alone.
        QTest::newRow("the user's platform") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":1")
                                             << QByteArray("wayland") << false << QByteArray();
        QTest::newRow("the user's -platform") << QByteArray() << QByteArray("wayland-0") << QByteArray(":1")
                                              << QByteArray("wayland") << true << QByteArray();
        // A platform made only of blanks counts as unset, and the Wayland display alone, with no
        // session type, still gives xcb.
        QTest::newRow("a blank platform is no choice") << QByteArray(" ") << QByteArray("wayland-0")
                                                       << QByteArray(":1") << QByteArray() << false
                                                       << QByteArray("xcb");
        QTest::newRow("no display at all") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false
                                           << QByteArray();
    }
    void platformToRequest()
    {
        QFETCH(QByteArray, qpaPlatform);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, x11Display);
        QFETCH(QByteArray, sessionType);
        QFETCH(bool, platformArgument);
        QFETCH(QByteArray, requested);
        // The rows are checked without touching the process environment; only the Environment
        // value is passed.
        const DesktopSession::Environment e{qpaPlatform, waylandDisplay, x11Display, sessionType, platformArgument};
        QCOMPARE(DesktopSession::platformToRequest(e), requested);
    }

    // "-platform" alone among the arguments is the user's choice; a picture named like it is not.
    void platformArgumentIsSeen()
    {
        // Writable char arrays, because fromProcess takes a char ** like main's argv and string
        // literals cannot be bound to it.
        char program[] = "korvacm";
        char option[] = "-platform";
        char value[] = "wayland";
        char picture[] = "-platform.jpg";
        char *withOption[] = {program, option, value};
        char *withPicture[] = {program, picture};
        // The count includes the program name, as argc does.
        QVERIFY(DesktopSession::fromProcess(3, withOption).platformArgument);
        QVERIFY(!DesktopSession::fromProcess(2, withPicture).platformArgument);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSession)
#include "tst_desktopsession.moc"
