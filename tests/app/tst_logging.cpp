// Diagnostics: one category per subsystem, quiet until QT_LOGGING_RULES asks, and the
// failures they report carry what a user needs to act (the address, the file, the error)
// and never a password or the usage report's personal query.
#include "app/AppLog.h"
#include "base/BaseLog.h"
#include "base/PictureDecoder.h"
#include "config/ConfigLog.h"
#include "config/SettingsStore.h"
#include "content/ContentLog.h"
#include "keys/KeysLog.h"
#include "platform/PlatformLog.h"
#include "platform/ProcessLauncher.h"
#include "region/RegionLog.h"
#include "search/SearchLog.h"
#include "sysinfo/SysInfoLog.h"
#include "web/WebFetch.h"
#include "web/WebLog.h"
#include "window/WindowLog.h"

#include "Fixture.h"
#include "KorvaSite.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

QStringList captured;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    captured << QString::fromLatin1(context.category) + QLatin1String(": ") + message;
}

// Collects every message while it lives, with every korva category switched fully on.
struct Capture {
    Capture()
    {
        captured.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("korva.*=true"));
        m_previous = qInstallMessageHandler(capture);
    }
    ~Capture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QString all() const { return captured.join(u'\n'); }
    QtMessageHandler m_previous = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(const QLoggingCategory *)

class TestLogging : public QObject {
    Q_OBJECT
private slots:
    void categoriesAreQuietByDefault_data()
    {
        QTest::addColumn<const QLoggingCategory *>("category");
        QTest::addColumn<QString>("name");
        QTest::newRow("app") << &appLog() << "korva.app";
        QTest::newRow("base") << &baseLog() << "korva.base";
        QTest::newRow("config") << &configLog() << "korva.config";
        QTest::newRow("content") << &contentLog() << "korva.content";
        QTest::newRow("keys") << &keysLog() << "korva.keys";
        QTest::newRow("platform") << &platformLog() << "korva.platform";
        QTest::newRow("region") << &regionLog() << "korva.region";
        QTest::newRow("search") << &searchLog() << "korva.search";
        QTest::newRow("sysinfo") << &sysInfoLog() << "korva.sysinfo";
        QTest::newRow("web") << &webLog() << "korva.web";
        QTest::newRow("window") << &windowLog() << "korva.window";
    }
    void categoriesAreQuietByDefault()
    {
        QFETCH(const QLoggingCategory *, category);
        QFETCH(QString, name);
        QCOMPARE(QString::fromLatin1(category->categoryName()), name);
        QVERIFY(!category->isDebugEnabled());
        QVERIFY(!category->isInfoEnabled());
        QVERIFY(category->isWarningEnabled());
        QLoggingCategory::setFilterRules(name + QLatin1String(".debug=true"));
        QVERIFY(category->isDebugEnabled());
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!category->isDebugEnabled());
    }

    void addressesLoseSecrets_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain") << "http://127.0.0.1:47411/images/a.jpg" << "http://127.0.0.1:47411/images/a.jpg";
        QTest::newRow("password") << "https://ann:secret@host.test/a.jpg" << "https://host.test/a.jpg";
        QTest::newRow("usage report query") << "http://127.0.0.1/utils/logapp.asp?app=X&uid=ANN&mid=BOX"
                                            << "http://127.0.0.1/utils/logapp.asp?...";
        QTest::newRow("fragment") << "http://host.test/a.jpg#part" << "http://host.test/a.jpg";
        QTest::newRow("no address") << "/home/ann/a.jpg" << "(not a web address)";
    }
    void addressesLoseSecrets()
    {
        QFETCH(QString, address);
        QFETCH(QString, logged);
        QCOMPARE(addressForLog(address), logged);
    }

    void failedDownloadTellsAddressAndError()
    {
        const quint16 port = KorvaSite::unusedPort();
        const QString address = QStringLiteral("http://ann:secret@127.0.0.1:%1/pic.jpg?uid=ANN").arg(port);
        QNetworkAccessManager network;
        Capture log;
        QVERIFY(!WebFetch::fetchNow(network, address, WebOptions::forFiles().withTimeouts(5000, 5000), nullptr).ok());
        const QString all = log.all();
        QVERIFY2(all.contains(QStringLiteral("korva.web: download failed: http://127.0.0.1:%1/pic.jpg?...")
                                  .arg(port)),
                 qPrintable(all));
        QVERIFY2(all.contains(QLatin1String("refused"), Qt::CaseInsensitive), qPrintable(all));
        QVERIFY2(!all.contains(QLatin1String("secret")) && !all.contains(QLatin1String("ANN")), qPrintable(all));
    }

    void brokenPictureTellsFileAndReason()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.jpg"));
        fixture::write(path, QByteArray("\xFF\xD8\xFF\xE0 not really a picture", 26));
        Capture log;
        QImage image;
        QVERIFY(!PictureDecoder::loadStandard(path, image));
        QVERIFY2(log.all().contains(QLatin1String("korva.base: cannot decode ") + path + QLatin1String(" - ")),
                 qPrintable(log.all()));
    }

    void unwritableSettingsTellFile()
    {
        // A path below a plain file fails for root as well as for anyone else.
        QTemporaryDir dir;
        fixture::write(dir.filePath(QStringLiteral("plain")), "x");
        const QString path = dir.filePath(QStringLiteral("plain/Lumenfold.conf"));
        FileSettingsStore store(path);
        Capture log;
        store.setValue(QStringLiteral("Addon.Dovodi.ID"), QStringLiteral("42"));
        QVERIFY2(log.all().contains(QLatin1String("korva.config: cannot read ") + path), qPrintable(log.all()));
        QVERIFY2(log.all().contains(qt_error_string(ENOTDIR)), qPrintable(log.all()));
    }

    void programThatCannotStartIsNamed()
    {
        SystemLauncher launcher;
        Capture log;
        QVERIFY(!launcher.start(QStringLiteral("korva-no-such-program"), {QStringLiteral("secret-argument")},
                                WindowStyle::NormalFocus));
        QVERIFY2(log.all().contains(QLatin1String("korva.platform: cannot start korva-no-such-program")),
                 qPrintable(log.all()));
        QVERIFY(!log.all().contains(QLatin1String("secret-argument")));
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
