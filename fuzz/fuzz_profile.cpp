// INI files as the profile reader meets them: any bytes on disk, read by section and key,
// then written into, which must keep the file readable.
#include "FuzzInput.h"
#include "config/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    IniFile ini;
    ini.setFileName(path);
    QStringList sections;
    ini.sectionNames(sections);
    for (const QString &section : sections.mid(0, 8)) {
        QStringList keys, values;
        ini.readSection(section, keys, values);
        for (const QString &key : keys.mid(0, 8)) {
            QString value;
            ini.readValue(section, key, value);
        }
    }
    const QString section = sections.value(0, QStringLiteral("Korva"));
    ini.writeValue(section, QStringLiteral("Fuzz"), QStringLiteral("1"));
    ini.writeValue(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v"));
    QString back;
    ini.readValue(QStringLiteral("New"), QStringLiteral("Key"), back);
    if (back != QLatin1String("v"))
        __builtin_trap(); // a value just written must read back
    return 0;
}
