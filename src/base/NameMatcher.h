#pragma once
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

private:
    bool m_matchesAll = false;
    QStringList m_patterns;
};
