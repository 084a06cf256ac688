/*
 * Reads the shared folder's INI file, whose path ProductPaths builds from the settings store.
 * Plain settings go through IniFile. Settings that name programs go through ProfileFile, which
 * accepts only files the user owns and drops the value with a warning otherwise. triggerCommand
 * combines both: a plain status check first, then the guarded program read.
 */
#include "config/ShareIni.h"

#include "config/ConfigLog.h"
#include "config/IniFile.h"
#include "config/MeetingPoints.h"
#include "config/ProductPaths.h"
#include "config/ProfileFile.h"

QString ShareIni::path() const
{
    return ProductPaths::inShare(m_store, QLatin1String(ShareFile::Ini));
}

QString ShareIni::read(const QString &section, const QString &key) const
{
    IniFile ini;
    ini.setFileName(path());
    QString value;
    // A value that readValue does not report as found reads as empty text.
    return ini.readValue(section, key, value) ? value : QString();
}

QString ShareIni::readProgram(const QString &section, const QString &key) const
{
    const QString file = path();
    // With no path the file is not opened at all.
    if (file.isEmpty())
        return {};
    ProfileFile profile(file);
    profile.setOwnFilesOnly(true);
    QString value = profile.readString(section, key).value_or(QString());
    // Any foreign-file report discards the value already read, so nothing from that file reaches
    // the caller.
    if (!profile.foreignFile().isEmpty()) {
        qCWarning(configLog).noquote() << "ignoring" << key << "of" << file << "- the file is" << profile.foreignFile();
        return {};
    }
    // Cut as every other read of the share's INI file is.
    value.truncate(IniFile::ValueBufferChars - 1);
    return value;
}

QString ShareIni::contentPath() const
{
    return read(QLatin1String(ShareIniKey::Settings), QLatin1String(ShareIniKey::ContentPath));
}

QString ShareIni::watermark() const
{
    return read(QLatin1String(ShareIniKey::Settings), QLatin1String(ShareIniKey::Watermark));
}

QString ShareIni::triggerCommand(const QString &keyword) const
{
    const QString section = QLatin1String(ShareIniKey::TriggerPrefix) + keyword;
    // Any non-empty status counts as set. A section without one never reaches the program read.
    if (read(section, QLatin1String(ShareIniKey::TriggerStatus)).isEmpty())
        return {};
    return readProgram(section, QLatin1String(ShareIniKey::TriggerExe));
}
