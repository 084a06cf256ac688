#include "base/NameMatcher.h"

#include "base/AsciiText.h"

#include <QFile>

namespace {
bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Greedy match that backs up to the last "*" on a mismatch: linear in practice, and never
// worse than name length times pattern length. 'same' compares a pattern character with a
// name character.
template <typename Text, typename Char, typename Same>
bool wildcardMatch(Text name, Text pattern, Char star, Char any, Same same)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == star) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == any || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == star)
        ++p;
    return p == pattern.size();
}

bool matchOne(QStringView name, QStringView pattern)
{
    return wildcardMatch(name, pattern, QChar(u'*'), QChar(u'?'), sameLetter);
}

// On bytes, for an ASCII name against an ASCII pattern already in lower case.
bool matchAscii(QByteArrayView name, QByteArrayView pattern)
{
    return wildcardMatch(name, pattern, '*', '?', [](char p, char n) { return p == AsciiText::lower(n); });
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
    for (const QString &pattern : std::as_const(m_patterns)) {
        const QByteArray bytes = pattern.toUtf8();
        m_asciiPatterns = m_asciiPatterns && AsciiText::isAscii(bytes);
        QByteArray lower = bytes;
        for (char &c : lower)
            c = AsciiText::lower(c);
        m_lowerPatterns << lower;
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

bool NameMatcher::matches(QByteArrayView rawName) const
{
    if (m_matchesAll)
        return true;
    // Outside ASCII, letters fold across the line (the Kelvin sign folds to "k"): those go
    // the long way.
    if (!m_asciiPatterns || !AsciiText::isAscii(rawName))
        return matches(QStringView(QFile::decodeName(rawName.toByteArray())));
    for (const QByteArray &pattern : m_lowerPatterns) {
        if (matchAscii(rawName, pattern))
            return true;
    }
    return false;
}
