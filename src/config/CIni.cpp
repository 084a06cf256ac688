/*
 * Wraps ProfileFile in the CDS_CIni interface. Each call checks that a file name is set, opens a
 * fresh ProfileFile on it and turns a missing answer into false. The error text and code come from
 * the file's last errno. Section entries and section names pass through throughBuffer, which makes
 * the same cut a buffer of SectionBufferChars would make. Values are cut to one less than
 * ValueBufferChars. Out-arguments change only when the call succeeds.
 */
#include "config/CIni.h"

#include "config/ProfileFile.h"

#include <cstring>

bool CDS_CIni::checkFileName()
{
    if (!m_fileName.isEmpty())
        return true;
    m_lastErrorDescription = QStringLiteral("No filename specified");
    return false;
}

void CDS_CIni::recordFailure(int systemError)
{
    m_lastErrorCode = systemError;
    // An errno of 0 means ProfileFile failed without a system error, for example on a missing
    // section or key, so there is no system message to look up.
    if (systemError == 0) {
        m_lastErrorDescription = QStringLiteral("An unknown error has occured");
        return;
    }
    char buffer[255];
    // This strerror_r variant returns a char pointer that may point to a static string instead of
    // into buffer, so the returned pointer is used and not buffer.
    const char *message = strerror_r(systemError, buffer, sizeof buffer);
    m_lastErrorDescription = QString::fromLocal8Bit(message).left(254);
}

QStringList CDS_CIni::throughBuffer(const QStringList &entries, int bufferChars)
{
    // Lay the entries out as the system would: each ended by NUL, the run by one more.
    QString run;
    for (const QString &e : entries)
        run += e + QChar(0);
    qsizetype length = run.size(); // the returned length leaves out the final NUL
    if (length + 1 > bufferChars) {
        // Too long: keep bufferChars - 2 characters and end them with two NULs. With bufferChars 4
        // and entries "a", "bc", the run "a\0bc\0" (length 5) becomes "a\0\0\0" with length 2, so
        // only "a" comes back.
        length = bufferChars - 2;
        run.truncate(length);
        run += QChar(0);
    }
    run += QChar(0);

    // Read one NUL at a time; stop at the first NUL beyond the returned length.
    QStringList out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype nul = run.indexOf(QChar(0), pos);
        // Untruncated, "a\0bc\0\0" with length 5 yields "a" (NUL at 1) and "bc" (NUL at 4), then
        // stops at the NUL at 5. An empty list gives an empty result.
        if (nul < 0 || nul + 1 > length)
            break;
        out << run.mid(pos, nul - pos);
        pos = nul + 1;
    }
    return out;
}

bool CDS_CIni::ReadValue(const QString &psSection, const QString &psKey, QString &psValue)
{
    if (!checkFileName())
        return false;
    ProfileFile file(m_fileName);
    const auto value = file.readString(psSection, psKey);
    // An empty stored value counts as a failure. The file's error is then usually 0, which gives
    // the generic message.
    if (!value || value->isEmpty()) {
        recordFailure(file.lastError());
        return false;
    }
    // At most 2047 characters are kept.
    psValue = value->left(ValueBufferChars - 1);
    return true;
}

bool CDS_CIni::ReadSection(const QString &psSection, QStringList &psKeys, QStringList &psValues)
{
    if (!checkFileName())
        return false;
    ProfileFile file(m_fileName);
    const auto entries = file.sectionEntries(psSection);
    const QStringList held = entries ? throughBuffer(*entries, SectionBufferChars) : QStringList();
    // An empty section fails the same way a missing one does.
    if (held.isEmpty()) {
        recordFailure(file.lastError());
        return false;
    }
    psKeys.clear();
    psValues.clear();
    for (const QString &entry : held) {
        // Entries from sectionEntries always hold "=". Splitting at the first one turns "a=b=c"
        // into key "a" and value "b=c".
        const qsizetype eq = entry.indexOf(u'=');
        psKeys << entry.left(eq);
        psValues << entry.mid(eq + 1);
    }
    return true;
}

bool CDS_CIni::WriteValue(const QString &psSection, const QString &psKey, const QString &psValue)
{
    if (!checkFileName())
        return false;
    ProfileFile file(m_fileName);
    if (file.writeString(psSection, psKey, psValue))
        return true;
    recordFailure(file.lastError());
    return false;
}

bool CDS_CIni::WriteSection(const QString &psSection, const QStringList &psKeys, const QStringList &psValues)
{
    if (!checkFileName())
        return false;
    // Mismatched lists are rejected before the file is touched, and the error code keeps its
    // previous value.
    if (psKeys.size() != psValues.size()) {
        m_lastErrorDescription = QStringLiteral("Key array and Value array must be of the same size");
        return false;
    }
    QStringList entries;
    for (qsizetype i = 0; i < psKeys.size(); ++i)
        entries << psKeys[i] + u'=' + psValues[i];
    ProfileFile file(m_fileName);
    if (file.writeSection(psSection, entries))
        return true;
    recordFailure(file.lastError());
    return false;
}

bool CDS_CIni::Enum_SectionNames(QStringList &psSectionNames)
{
    if (!checkFileName())
        return false;
    ProfileFile file(m_fileName);
    const auto names = file.sectionNames();
    const QStringList held = names ? throughBuffer(*names, SectionBufferChars) : QStringList();
    if (held.isEmpty()) {
        recordFailure(file.lastError());
        return false;
    }
    psSectionNames = held;
    return true;
}
