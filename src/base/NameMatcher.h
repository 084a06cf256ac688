#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// File-name wildcards as the shell matches them: "*" any run of characters, "?" exactly one,
// letter case ignored, and several patterns in one text separated by ";" (blanks before each
// pattern are skipped). The text "*.*" alone matches every name, even one without a dot.
class NameMatcher {
public:
    explicit NameMatcher(const QString &patterns);
    bool matches(QStringView name) const;
    // A name as the file system holds it (UTF-8). A plain ASCII name against plain ASCII
    // patterns, the usual case, is matched on its bytes without becoming a string.
    bool matches(QByteArrayView rawName) const;

private:
    bool m_matchesAll = false;
    QStringList m_patterns;
    // The patterns in lower case, when every one of them is plain ASCII.
    bool m_asciiPatterns = true;
    QList<QByteArray> m_lowerPatterns;
};
