/*
 * Gives an INI file interface over ProfileFile. Each method first needs a file name, then works on
 * a new ProfileFile so every call sees the file as it is now. A failure returns false and records
 * the file's errno and its system message in errorCode and errorString. Reads of whole sections
 * and of section names go through throughBuffer, which keeps only what a SectionBufferChars buffer
 * of NUL-ended texts would hold. readValue cuts a value to ValueBufferChars - 1 characters.
 * Out-arguments are written only on success.
 */
#include "config/IniFile.h"

#include "config/ProfileFile.h"

#include <cstring>

bool IniFile::checkFileName()
{
    if (!m_fileName.isEmpty())
        return true;
    m_errorString = QStringLiteral("No filename specified");
    return false;
}

void IniFile::recordFailure(int systemError)
{
    m_errorCode = systemError;
    if (systemError == 0) {
        // Spelled as callers have always seen it; they may compare the text.
        m_errorString = QStringLiteral("An unknown error has occured");
        return;
    }
    char buffer[255];
    // The pointer strerror_r returns is the message; it need not be buffer, so buffer itself is
    // never read.
    const char *message = strerror_r(systemError, buffer, sizeof buffer);
    m_errorString = QString::fromLocal8Bit(message).left(254);
}

QStringList IniFile::throughBuffer(const QStringList &entries, int bufferChars)
{
    // Lay the entries out as the system would: each ended by NUL, the run by one more.
    QString run;
    for (const QString &e : entries)
        run += e + QChar(0);
    qsizetype length = run.size(); // the returned length leaves out the final NUL
    if (length + 1 > bufferChars) {
        // The run does not fit, so it is cut to bufferChars - 2 characters and closed with a
        // double NUL. Any entry that was split loses its tail, and the read loop below drops it.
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
        // A NUL at or past the returned length ends the list. For "x\0\0" with length 2, the loop
        // yields "x" and stops at the NUL at index 2.
        if (nul < 0 || nul + 1 > length)
            break;
        out << run.mid(pos, nul - pos);
        pos = nul + 1;
    }
    return out;
}

bool IniFile::readValue(const QString &section, const QString &key, QString &value)
{
    if (!checkFileName())
        return false;
    ProfileFile file(m_fileName);
    const auto stored = file.readString(section, key);
    // A missing key and an empty value both fail. Without an errno from the file, the message is
    // the generic one.
    if (!stored || stored->isEmpty()) {
        recordFailure(file.lastError());
        return false;
    }
    // Values longer than 2047 characters are cut.
    value = stored->left(ValueBufferChars - 1);
    return true;
}

bool IniFile::readSection(const QString &section, QStringList &keys, QStringList &values)
{
    if (!checkFileName())
        return false;
    ProfileFile file(m_fileName);
    const auto entries = file.sectionEntries(section);
    const QStringList held = entries ? throughBuffer(*entries, SectionBufferChars) : QStringList();
    // A section with no "key=value" lines reads as a failure.
    if (held.isEmpty()) {
        recordFailure(file.lastError());
        return false;
    }
    keys.clear();
    values.clear();
    for (const QString &entry : held) {
        // Every entry holds "=", so the key is what stands before the first one and the value is
        // the rest: "p=q=r" gives "p" and "q=r".
        const qsizetype eq = entry.indexOf(u'=');
        keys << entry.left(eq);
        values << entry.mid(eq + 1);
    }
    return true;
}

bool IniFile::writeValue(const QString &section, const QString &key, const QString &value)
{
    if (!checkFileName())
        return false;
    ProfileFile file(m_fileName);
    if (file.writeString(section, key, value))
        return true;
    recordFailure(file.lastError());
    return false;
}

bool IniFile::writeSection(const QString &section, const QStringList &keys, const QStringList &values)
{
    if (!checkFileName())
        return false;
    // Checked before any file access. The code is not changed here, only the text.
    if (keys.size() != values.size()) {
        m_errorString = QStringLiteral("Key array and Value array must be of the same size");
        return false;
    }
    QStringList entries;
    for (qsizetype i = 0; i < keys.size(); ++i)
        entries << keys[i] + u'=' + values[i];
    ProfileFile file(m_fileName);
    // The section's previous entries are replaced rather than merged.
    if (file.writeSection(section, entries))
        return true;
    recordFailure(file.lastError());
    return false;
}

bool IniFile::sectionNames(QStringList &names)
{
    if (!checkFileName())
        return false;
    ProfileFile file(m_fileName);
    const auto found = file.sectionNames();
    // Duplicate headers already come back once from ProfileFile, so held lists each name a single
    // time.
    const QStringList held = found ? throughBuffer(*found, SectionBufferChars) : QStringList();
    if (held.isEmpty()) {
        recordFailure(file.lastError());
        return false;
    }
    names = held;
    return true;
}
