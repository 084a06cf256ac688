/*
 * Asks the desktop portal over the session bus for a whole-screen screenshot without a dialog,
 * then reads the image file it names. A PortalAnswer object listens for the request's Response
 * signal before the Screenshot call goes out. A local event loop then waits until the answer's
 * done signal or the timeout quits it. Every path that has listened stops listening before it
 * returns. Each failure returns an empty image and leaves a sentence in 'problem'.
 */
#include "platform/PortalScreenshot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QImageReader>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <atomic>

namespace {
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
constexpr int CallTimeoutMs = 5000;
// Counts requests in this process, so each call gets a fresh handle token and with it a request
// object path of its own.
std::atomic<int> s_requests = 0;
} // namespace

// Receives the portal's one answer to a request.
class PortalAnswer final : public QObject {
    Q_OBJECT
public:
    bool answered = false;
    // Holds this value until an answer arrives; below, 0 is success, 1 a refusal and any other
    // value a failure.
    uint code = 2;
    QVariantMap results;

public slots:
    // Connected by name through SLOT(response(uint, QVariantMap)), so this signature must match
    // that string.
    void response(uint responseCode, const QVariantMap &responseResults)
    {
        answered = true;
        code = responseCode;
        results = responseResults;
        emit done();
    }

signals:
    void done();
};

QImage portalScreenshot(int timeoutMs, QString &problem)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        problem = QStringLiteral("no session bus");
        return {};
    }
    // The request's object is named from our connection and a token of our choosing, so the
    // answer can be listened for before the call: it may come before the call returns.
    const QString token = QStringLiteral("korva%1").arg(++s_requests);
    // The unique bus name, such as ":1.42", loses its colon and has its dots turned into
    // underscores, giving "1_42", as the portal does when it builds the request path.
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString request = PortalPath + QStringLiteral("/request/") + sender + u'/' + token;
    PortalAnswer answer;
    QEventLoop wait;
    // done quits the loop; if the answer already came during the blocking call, the loop is never
    // run (see the check after the call).
    QObject::connect(&answer, &PortalAnswer::done, &wait, &QEventLoop::quit);
    if (!bus.connect(QString(), request, RequestInterface, QStringLiteral("Response"), &answer,
                     SLOT(response(uint, QVariantMap)))) {
        problem = QStringLiteral("cannot listen for the desktop portal's answer");
        return {};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath,
                                                       QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                       QStringLiteral("Screenshot"));
    call << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}};
    // Waits at most 5 s, and only for the call's reply; the screenshot itself arrives later as the
    // Response signal.
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // The call failed, so no Response will come on this path; stop listening before returning.
        bus.disconnect(QString(), request, RequestInterface, QStringLiteral("Response"), &answer,
                       SLOT(response(uint, QVariantMap)));
        problem = QStringLiteral("the desktop portal offers no screenshot (%1)")
                      .arg(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
        return {};
    }
    if (!answer.answered) {
        // The timer bounds the wait, and ExcludeUserInputEvents keeps clicks and keys away from
        // the program's windows while bus signals are still delivered.
        QTimer::singleShot(timeoutMs, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Also unsubscribed on success, so a late Response cannot reach the answer object after it
    // goes out of scope.
    bus.disconnect(QString(), request, RequestInterface, QStringLiteral("Response"), &answer,
                   SLOT(response(uint, QVariantMap)));
    if (!answer.answered) {
        // Whole seconds, rounded down: 30000 ms reads as 30 and 1500 ms as 1.
        problem = QStringLiteral("the desktop portal did not answer within %1 seconds").arg(timeoutMs / 1000);
        return {};
    }
    if (answer.code != 0) {
        problem = answer.code == 1 ? QStringLiteral("the screenshot was not allowed")
                                   : QStringLiteral("the desktop portal could not take a screenshot");
        return {};
    }
    // The picture comes back as a file URI in the "uri" result; anything but a local file is
    // refused.
    const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) {
        problem = QStringLiteral("the desktop portal's screenshot is not a local file");
        return {};
    }
    // A QImageReader keeps errorString, which becomes the problem text when reading fails.
    QImageReader reader(uri.toLocalFile());
    const QImage picture = reader.read();
    if (picture.isNull())
        problem = QStringLiteral("the desktop portal's screenshot cannot be read: %1").arg(reader.errorString());
    return picture;
}

#include "PortalScreenshot.moc"
