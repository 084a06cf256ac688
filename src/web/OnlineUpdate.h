#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

class WebClient;
class ProcessLauncher;

// The online update: fetches the newest program and the updater from the product site,
// checks both against the SHA-256 digests the site publishes beside them, and only then
// starts the updater with the program file to replace. Nothing downloaded is started or
// left executable unless its digest matched.
class OnlineUpdate {
public:
    struct Request {
        QString siteBaseUrl;    // scheme and host, no trailing slash
        QString tempPath;       // ends in "/"
        QString exeName;        // the program's file name without folder
        QString programFolder;  // where the running program lies
        QString currentVersion; // major.minor.revision
    };
    enum class Outcome {
        Started,     // the updater runs; the program should end at once
        Unavailable, // a download or a digest failed, or the updater could not start
    };

    OnlineUpdate(WebClient &web, ProcessLauncher &launcher) : m_web(web), m_launcher(launcher) {}

    Outcome run(const Request &request);

    // The argument the updater gets: the program file to replace, "|", and a message.
    static QString updaterArgument(const Request &request, const QString &onlineVersion);
    // The digest that a "sha256sum" answer gives for fileName ("HEX  name", or "HEX *name"
    // for binary mode), as 32 bytes; nullopt when no line names the file or the digest is
    // not 64 hexadecimal digits.
    static std::optional<QByteArray> publishedDigest(const QString &sums, const QString &fileName);
    // The SHA-256 of the file's bytes; nullopt when it cannot be read.
    static std::optional<QByteArray> fileDigest(const QString &path);

private:
    // Downloads the file at the site path into 'to' and checks it against the digest
    // published at the same path with ".sha256" added.
    bool fetchVerified(const QString &sitePath, const QString &to);

    WebClient &m_web;
    ProcessLauncher &m_launcher;
    QString m_siteBaseUrl;
};
