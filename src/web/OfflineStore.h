#pragma once
#include <QString>
#include <QStringList>

class Clock;
class SettingsStore;
class SystemInfo;
class WebClient;

// Pictures kept for use without the network, in keyword folders of the shared folder, and
// the index of stored web-page snapshots in the content folder. Every step ignores its
// errors: a failed download or copy leaves the store without that picture, and nothing is
// ever shown to the user.
class OfflineStore {
public:
    OfflineStore(const SettingsStore &settings, const SystemInfo &system, const Clock &clock, WebClient &web);

    // A web picture that was shown while offline mode is on: into the keyword's folder while
    // a keyword feed is active (feedKeyword not empty), else into "_offline". A picture
    // already in "_offline" is not fetched again. Returns the file written, or "".
    QString keepOfflineCopy(const QString &address, const QString &feedKeyword);
    // Offline mode (Alt+O): while it is on, every web picture shown is kept.
    bool offlineMode() const { return m_offlineMode; }
    bool toggleOfflineMode() { return m_offlineMode = !m_offlineMode; }

    // Files each source under the keyword: web addresses are downloaded and local files
    // copied, as "<computer>_<stamp>.jpg" or "<stem>.jpg". Missing files are skipped. An
    // empty keyword files into the shared folder itself. Returns the files written.
    QStringList fileLocalContent(const QString &keyword, const QStringList &sources);

    // Records a stored snapshot file in the content folder's index ("KorvaCM_DB.ini") and
    // its log ("KorvaCM_DB.txt"). False when the file is missing or the index cannot be
    // written; the log is then left alone too.
    bool storeContentKey(const QString &contentFolder, const QString &file);

    // The index key of a snapshot file: the MD5 of its lower-case name without folder and
    // extension.
    static QString contentKey(const QString &file);
    // A keyword names a folder inside the share only; one that would climb out of it
    // ("..") or is not a plain name gives "".
    static QString keywordFolder(const QString &share, const QString &keyword);
    // path, or when it is taken, path with "_2", "_3"... before its extension.
    static QString unusedName(const QString &path);

private:
    bool fileOne(const QString &folder, const QString &source, const QString &stamp, QString &written);

    const SettingsStore &m_settings;
    const SystemInfo &m_system;
    const Clock &m_clock;
    bool m_offlineMode = false;
    WebClient &m_web;
};
