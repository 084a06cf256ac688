#pragma once
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// An INI file read and written with the classic profile rules: section and key names match
// without regard to case, the first matching section and key win, blanks around names and
// values are dropped, a value in matching quotes loses them, and a write keeps every other
// line of the file as it stood (comments and unknown lines included). Each call reads the
// file afresh, so other processes' writes are seen.
class ProfileFile {
public:
    explicit ProfileFile(QString path) : m_path(std::move(path)) {}

    // Writers that share this lock file take turns, so a write never loses another
    // process's write that came in between its read and its replace.
    void setLockFile(const QString &path) { m_lockPath = path; }

    // nullopt when the file, the section or the key is missing.
    std::optional<QString> readString(const QString &section, const QString &key);
    // The section's "key=value" entries in file order; nullopt when file or section is missing.
    std::optional<QStringList> sectionEntries(const QString &section);
    // Section names in file order, each once; nullopt when the file is missing.
    std::optional<QStringList> sectionNames();

    // Create the file, section and key as needed.
    bool writeString(const QString &section, const QString &key, const QString &value);
    // The same for several keys ("key", "value" pairs, later ones winning), in one rewrite.
    bool writeStrings(const QString &section, const QList<std::pair<QString, QString>> &values);

    // While on, the reads answer from the file as it was first read, so a run of reads costs
    // one reading; writes still read the file afresh. Off again reads afresh each time.
    void holdReading(bool on);
    // Replace the section's entries ("key=value" each), creating it when missing.
    bool writeSection(const QString &section, const QStringList &entries);

    // What a read gives for a value as it was written.
    static QString valueAsRead(const QString &written);

    // errno of the last failing system step, 0 when the failure was not the system's.
    int lastError() const { return m_error; }

    // Larger files are not read: an INI file is a page of settings.
    static constexpr qint64 MaxBytes = 16 * 1024 * 1024;

    // While on, only a file that the user (or root) owns and that no one else may write is
    // read; any other reads as missing, and foreignFile says so.
    void setOwnFilesOnly(bool on) { m_ownFilesOnly = on; }
    // The last read met a file that setOwnFilesOnly keeps out: its owner or its mode.
    const QString &foreignFile() const { return m_foreign; }

private:
    struct Lines {
        QStringList text;
        QString eol = QStringLiteral("\n");
    };
    std::optional<Lines> load();
    // load(), or the lines held while reading is held.
    std::optional<Lines> readLines();
    // The file's lines for a rewrite: none yet when it is missing; nullopt when it can't be read.
    std::optional<Lines> loadForWrite();
    bool save(const Lines &lines);
    int lock();

    QString m_path;
    QString m_lockPath;
    int m_error = 0;
    bool m_ownFilesOnly = false;
    QString m_foreign;
    bool m_holding = false;
    std::optional<std::optional<Lines>> m_held;
};
