#include "base/NameMatcher.h"

namespace {
bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Greedy match that backs up to the last "*" on a mismatch: linear in practice, and never
// worse than name length times pattern length.
bool matchOne(QStringView name, QStringView pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || sameLetter(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}
} // namespace

NameMatcher::NameMatcher(const QString &patterns)
{
    if (patterns == QLatin1String("*.*")) {
        m_matchesAll = true;
        return;
    }
    for (const QString &part : patterns.split(u';')) {
        qsizetype start = 0;
        while (start < part.size() && part[start] == u' ')
            ++start;
        if (start < part.size())
            m_patterns << part.mid(start);
    }
}

bool NameMatcher::matches(QStringView name) const
{
    if (m_matchesAll)
        return true;
    for (const QString &pattern : m_patterns) {
        if (matchOne(name, pattern))
            return true;
    }
    return false;
}
