#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// File-name wildcards as the shell matches them: "*" any run of characters, "?" exactly one,
// letter case ignored, and several patterns in one spec separated by ";" (blanks before each
// pattern are skipped). The spec "*.*" alone matches every name, even one without a dot.
class WildcardSpec {
public:
    explicit WildcardSpec(const QString &spec);
    bool matches(QStringView name) const;

private:
    bool m_matchesAll = false;
    QStringList m_patterns;
};

bool PathMatchSpec(QStringView name, const QString &spec);
