#pragma once
#include <QString>
#include <QStringList>

// Access to one INI file. Every method returns true on success and never throws; on failure
// errorString says why, and the out-arguments are left as they were.
class IniFile {
public:
    static constexpr int ValueBufferChars = 2048;   // a value is cut to one less
    static constexpr int SectionBufferChars = 32767;

    IniFile() = default;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }
    QString errorString() const { return m_errorString; }
    int errorCode() const { return m_errorCode; }

    bool readValue(const QString &section, const QString &key, QString &value);
    bool readSection(const QString &section, QStringList &keys, QStringList &values);
    bool writeValue(const QString &section, const QString &key, const QString &value);
    bool writeSection(const QString &section, const QStringList &keys, const QStringList &values);
    bool sectionNames(QStringList &names);

private:
    bool checkFileName();
    void recordFailure(int systemError);
    // The entries of a run of NUL-ended texts as a fixed-size buffer would hold them:
    // a run too long for the buffer is cut, and the entry cut in two is lost.
    static QStringList throughBuffer(const QStringList &entries, int bufferChars);

    QString m_fileName;
    QString m_errorString;
    int m_errorCode = 0;
};
