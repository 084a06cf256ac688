#pragma once
#include "snapshot/PageRenderer.h"

#include <QImage>
#include <QObject>
#include <QStringList>

class Clock;
class OfflineStore;
struct StartupFacts;

// Web page snapshots: an address or a local HTML file becomes a JPEG picture in the content
// folder. Sizes are pixels; 0 takes the default (1024 by 768), both below 0 the full page.
class SnapshotCommands {
public:
    virtual ~SnapshotCommands() = default;
    // With silent false the address is the clipboard's text, whatever is passed, and the
    // picture is shown in the window. True when the snapshot was made.
    virtual bool reflectUrl(const QString &address, bool silent, const QString &suffix, int heightPx, int widthPx,
                            bool useFirefox) = 0;
    // Each line of the list file, one after the other.
    virtual bool reflectUrlList(const QString &listFile, bool silent, const QString &suffix, int heightPx,
                                int widthPx, bool useFirefox) = 0;
};

// What a snapshot asks of the window.
class SnapshotHost {
public:
    virtual ~SnapshotHost() = default;
    virtual QString clipboardText() const = 0;
    // A snapshot made from the keys: on show as the current entry, whose source is now the file.
    virtual void showSnapshot(const QImage &picture, const QString &file) = 0;
};

struct SnapshotServices {
    const StartupFacts &facts; // the content folder, the computer's name, the snapshot tool
    const Clock &clock;
    OfflineStore &store;
    RendererFactory renderers;
    QString programFolder; // where our snapshot tool is looked for first
};

// Web page snapshots into the content folder: the picture under its name, the computer's
// latest copy, the day's archive copy and the content store's index entry. A snapshot that
// fails writes one line to the content folder's error log and no picture. The JPEG quality
// chosen by the first snapshot stays for the rest of the run.
class PageSnapshots final : public QObject, public SnapshotCommands {
    Q_OBJECT
public:
    PageSnapshots(SnapshotServices services, SnapshotHost &host, QObject *parent = nullptr);

    bool reflectUrl(const QString &address, bool silent, const QString &suffix, int heightPx, int widthPx,
                    bool useFirefox) override;
    bool reflectUrlList(const QString &listFile, bool silent, const QString &suffix, int heightPx, int widthPx,
                        bool useFirefox) override;

    // The command line's quality ("iq=") is the starting one.
    void takeStartOptions();
    int jpegQuality() const { return m_jpegQuality; }

    // Our snapshot tool: beside the program, else in the product folder's apputils/webshot.
    QString toolPath() const;
    static QStringList toolArguments(int widthPx, int heightPx, const QString &outputPath, const QString &address);

signals:
    // While a page renders, now and then; finished when it is over either way.
    void progress(int elapsedMs, int timeoutMs);
    void finished();

private:
    struct Failure {
        int number = 0;
        QString description;
    };
    bool snapshot(QString address, bool silent, const QString &suffix, int heightPx, int widthPx, bool useFirefox);
    // The picture is written to outputPath (moved into "FullPage" for a full page), or for a
    // local HTML file beside it; written names the file made.
    bool render(const QString &address, bool silent, int widthPx, int heightPx, bool useFirefox,
                QString &outputPath, Failure &failure, QString &written);
    bool runTool(const QString &address, int widthPx, int heightPx, const QString &outputPath, Failure &failure);
    void logError(const QString &subject, const Failure &failure);

    SnapshotServices m_services;
    SnapshotHost &m_host;
    int m_jpegQuality = 0;
    bool m_busy = false;
};
