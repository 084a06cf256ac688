// The touch dial's buttons and the keyword panel's controls, offscreen.
#include "channels/KeywordPanel.h"
#include "channels/TouchDial.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Runs dialPress, TouchDial and KeywordPanel on real widgets; QTEST_MAIN sets up a QApplication so
// windows can be shown and focused.
class TestTouchDial : public QObject {
    Q_OBJECT
private slots:
    // Rows: pressed index, stand-alone or not, channel base, expected DialPress kind (stored as
    // int) and its text.
    void presses_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("standAlone");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // Index 0 is Close in every mode and carries no text.
        QTest::newRow("0 closes") << 0 << false << 100 << int(DialPress::Close) << "";
        QTest::newRow("0 closes stand-alone too") << 0 << true << 0 << int(DialPress::Close) << "";
        // With base 0 or below, index n shows entry "." plus n in two digits: 1 gives ".01", 12
        // gives ".12".
        QTest::newRow("no base: entry 1") << 1 << false << 0 << int(DialPress::ShowEntry) << ".01";
        QTest::newRow("no base: entry 12") << 12 << false << -5 << int(DialPress::ShowEntry) << ".12";
        // With a base, the keyword is base + index - 1: 100 + 1 - 1 = 100, 100 + 12 - 1 = 111.
        QTest::newRow("base 100: 1 is keyword 100") << 1 << false << 100 << int(DialPress::FetchKeyword) << "100";
        QTest::newRow("base 100: 12 is keyword 111") << 12 << false << 100 << int(DialPress::FetchKeyword) << "111";
        // Stand-alone ignores the base and names the folder's command file, index 7 padded to
        // cmd07.bat.
        QTest::newRow("stand-alone: the command file") << 7 << true << 100 << int(DialPress::RunCommandFile)
                                                       << "/opt/korva/cmd07.bat";
    }
    void presses()
    {
        QFETCH(int, index);
        QFETCH(bool, standAlone);
        QFETCH(int, base);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const DialPress press = dialPress(index, standAlone, base, QStringLiteral("/opt/korva"));
        QCOMPARE(int(press.kind), kind);
        QCOMPARE(press.text, text);
    }

    // With this title the dial is not stand-alone, stays on top, and takes its presses as entries
    // or keywords.
    void dialSteersTheWindowAndIgnoresKeys()
    {
        TouchDial dial(QStringLiteral("Korva Dovodi"), QStringLiteral("/opt/korva"));
        QVERIFY(!dial.standAlone());
        QVERIFY(dial.windowFlags() & Qt::WindowStaysOnTopHint);
        dial.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dial));
        QSignalSpy entries(&dial, &TouchDial::entryChosen);
        QSignalSpy keywords(&dial, &TouchDial::keywordChosen);
        // No base set yet, so button 3 emits ".03" and the window title becomes the index.
        dial.button(3)->click();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().first().toString(), QStringLiteral(".03"));
        QCOMPARE(dial.windowTitle(), QStringLiteral("3"));
        // From here presses fetch keywords: button 12 gives 100 + 12 - 1 = 111.
        dial.setChannelDial(100);
        dial.button(12)->click();
        QCOMPARE(keywords.first().first().toString(), QStringLiteral("111"));
        // The hidden X button has the focus now: Space or Enter on it does not close the dial.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dial, Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dial, Qt::Key_Return);
        // Neither key closed the dial or emitted a further press.
        QVERIFY(dial.isVisible());
        QCOMPARE(entries.size() + keywords.size(), 2);
        // Button 0 hides the dial and emits neither signal, so the count stays 2.
        dial.button(0)->click();
        QVERIFY(!dial.isVisible());
        QCOMPARE(entries.size() + keywords.size(), 2);
    }

    void standAloneRunsCommandFiles()
    {
        TouchDial dial(QStringLiteral("Korva"), QStringLiteral("/opt/korva"));
        QVERIFY(dial.standAlone());
        QSignalSpy files(&dial, &TouchDial::commandFileChosen);
        // The file name pads 2 to "02", and the logo's tooltip records the last dial number.
        dial.press(2);
        QCOMPARE(files.first().first().toString(), QStringLiteral("/opt/korva/cmd02.bat"));
        QVERIFY(dial.logoToolTip().startsWith(QLatin1String("Last Speed Dial #2 @ ")));
    }

    void logoTogglesTopMostAndTranslucency()
    {
        // No folder is needed for the menu and opacity toggles.
        TouchDial dial(QStringLiteral("Korva Dovodi"), QString());
        dial.show();
        // Starts on top with keepOnTop off: the first menu keeps it on top, the second releases it.
        dial.logoMenu(QPoint(10, 10));
        QVERIFY(dial.keepOnTop());
        QVERIFY(dial.windowFlags() & Qt::WindowStaysOnTopHint);
        dial.logoMenu(QPoint(10, 10));
        QVERIFY(!dial.keepOnTop());
        QVERIFY(!(dial.windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(dial.isVisible());
        // The first toggle sets TranslucentOpacity, the second restores full opacity 1.0.
        dial.toggleTranslucent();
        QCOMPARE(dial.windowOpacity(), TouchDial::TranslucentOpacity);
        dial.toggleTranslucent();
        QCOMPARE(dial.windowOpacity(), 1.0);
    }

    // The panel's controls come with its first use, which may be any of these: the start's
    // masking and notice are there whichever comes first.
    void keywordPanelFirstUseAfterStart_data()
    {
        // Which call comes first after startUp, and whether masking is on afterwards; only
        // togglePrivate flips it off from the start's default.
        QTest::addColumn<QString>("firstUse");
        QTest::addColumn<bool>("masked");
        QTest::newRow("shown") << "show" << true;
        QTest::newRow("no content message") << "noContent" << true;
        QTest::newRow("text set") << "setText" << true;
        QTest::newRow("masking toggled") << "toggle" << false;
        QTest::newRow("hidden") << "hide" << true;
    }
    void keywordPanelFirstUseAfterStart()
    {
        QFETCH(QString, firstUse);
        QFETCH(bool, masked);
        QWidget window;
        window.resize(600, 400);
        KeywordPanel panel(&window);
        window.show();
        // startUp turns masking on; whichever first use follows must keep that state and show the
        // notice.
        panel.startUp();
        if (firstUse == "show")
            panel.showPanel();
        else if (firstUse == "noContent")
            panel.showNoContent();
        else if (firstUse == "setText")
            panel.setText(QStringLiteral("news"));
        else if (firstUse == "toggle")
            panel.togglePrivate();
        else
            panel.hidePanel();
        QCOMPARE(panel.isPrivate(), masked);
        QCOMPARE(panel.textBox().echoMode(), masked ? QLineEdit::Password : QLineEdit::Normal);
        bool noticeShown = false;
        // The notice counts as shown when any child label's text equals NoticeText.
        for (const QLabel *label : panel.findChildren<QLabel *>())
            noticeShown |= label->text() == QLatin1String(KeywordPanel::NoticeText);
        QVERIFY(noticeShown);
        // The check box mirrors the masking state.
        QCOMPARE(panel.findChild<QCheckBox *>()->isChecked(), masked);
    }

    void keywordPanelControls()
    {
        QWidget window;
        window.resize(600, 400);
        KeywordPanel panel(&window);
        window.show();
        QVERIFY(!panel.isVisible());
        // startUp masks the text box by default, yet leaves the hidden panel without focus.
        panel.startUp();
        QVERIFY(panel.isPrivate());
        // Hidden, it takes no focus: the window's keys must reach the window.
        QVERIFY(window.focusWidget() != &panel.textBox());
        panel.showPanel();
        QVERIFY(panel.isVisible());
        QCOMPARE(window.focusWidget(), &panel.textBox());

        // At most 50 characters.
        QTest::keyClicks(&panel.textBox(), QString(60, u'k'));
        QCOMPARE(panel.text().size(), KeywordPanel::MaxKeywordLength);
        // Masked, so the box shows one * for each of the 50 characters kept.
        QCOMPARE(panel.textBox().displayText(), QString(50, u'*'));

        // The message goes when the text changes.
        panel.showNoContent();
        QVERIFY(panel.messageShown());
        // Backspace changes the text, which removes the no-content message.
        QTest::keyClick(&panel.textBox(), Qt::Key_Backspace);
        QVERIFY(!panel.messageShown());

        // Ctrl+Alt+P: unmasked, and the check box out of sight.
        panel.togglePrivate();
        QVERIFY(!panel.isPrivate());
        // Unmasking also hides the check box.
        QVERIFY(!panel.findChild<QCheckBox *>()->isVisible());

        QSignalSpy accepted(&panel, &KeywordPanel::accepted);
        QSignalSpy closed(&panel, &KeywordPanel::closed);
        // With empty text, accept emits nothing; with "news" it emits that text.
        panel.setText(QString());
        panel.accept();
        QCOMPARE(accepted.size(), 0); // nothing typed: nothing asked
        panel.setText(QStringLiteral("news"));
        panel.accept();
        QCOMPARE(accepted.first().first().toString(), QStringLiteral("news"));
        // cancel hides the panel and emits closed once.
        panel.cancel();
        QVERIFY(!panel.isVisible());
        QCOMPARE(closed.size(), 1);
    }
};

QTEST_MAIN(TestTouchDial)
#include "tst_touchdial.moc"
