#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;
class QObject;
class QUrl;

// Qt Network through the network module (libkorvanet.so, see base/ProgramModules.h): the
// module alone links it, so a start that never fetches anything never loads it.
namespace NetModule {

// What a reply says about itself.
struct ReplyState {
    int httpStatus = 0;         // 0 before the headers, or without HTTP
    int error = 0;              // QNetworkReply::NetworkError
    QString errorText;
    qint64 contentLength = -1;  // -1 when the headers name none
    bool running = false;
};

// The request every fetch makes: bypassing every cache, following no less safe redirects.
struct RequestOptions {
    int idleTimeoutMs = 0;
    int maxRedirects = 0;
    QByteArray userAgent;
};

struct Api {
    // A network access manager with no cache, as a QObject.
    QObject *(*createManager)();
    // A GET through the manager (a QNetworkAccessManager); the reply, which the caller
    // deletes, or nullptr when the manager is none.
    QIODevice *(*get)(QObject *manager, const QUrl &url, const RequestOptions &options);
    void (*state)(const QIODevice *reply, ReplyState &into);
    void (*abort)(QIODevice *reply);
};

// The module's functions, the module loaded at the first call; nullptr when it cannot be.
const Api *api();

// The module's one exported symbol: a function returning its Api.
inline constexpr char EntryPoint[] = "korvaNetApi";
inline constexpr char ModuleName[] = "korvanet";

} // namespace NetModule
