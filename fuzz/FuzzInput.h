#pragma once
// What every fuzz target shares: the input as text, and split at its first NUL into two
// texts for targets that take two (a pattern and what it is matched against).
#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>

inline QString fuzzText(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline std::pair<QString, QString> fuzzTwoTexts(const uint8_t *data, size_t size)
{
    const QString all = fuzzText(data, size);
    const qsizetype cut = all.indexOf(QChar(0));
    if (cut < 0)
        return {all, QString()};
    return {all.left(cut), all.mid(cut + 1)};
}

// Some of the code under test asks the application for its paths and settings.
inline void fuzzApplication()
{
    static int argc = 1;
    static char name[] = "korva-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
}
