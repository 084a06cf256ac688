#pragma once
#include <QString>
#include <QStringList>

// Access to one INI file. Every method returns true on success and never throws; on failure
// LastErrorDescription says why, and the out-arguments are left as they were.
class CDS_CIni {
public:
    static constexpr int ValueBufferChars = 2048;   // a value is cut to one less
    static constexpr int SectionBufferChars = 32767;

    CDS_CIni() = default;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &New_FileName) { m_fileName = New_FileName; }
    QString LastErrorDescription() const { return m_lastErrorDescription; }
    int LastErrorCode() const { return m_lastErrorCode; }

    bool ReadValue(const QString &psSection, const QString &psKey, QString &psValue);
    bool ReadSection(const QString &psSection, QStringList &psKeys, QStringList &psValues);
    bool WriteValue(const QString &psSection, const QString &psKey, const QString &psValue);
    bool WriteSection(const QString &psSection, const QStringList &psKeys, const QStringList &psValues);
    bool Enum_SectionNames(QStringList &psSectionNames);

private:
    bool checkFileName();
    void recordFailure(int systemError);
    // The entries of a run of NUL-ended texts as a fixed-size buffer would hold them:
    // a run too long for the buffer is cut, and the entry cut in two is lost.
    static QStringList throughBuffer(const QStringList &entries, int bufferChars);

    QString m_fileName;
    QString m_lastErrorDescription;
    int m_lastErrorCode = 0;
};
