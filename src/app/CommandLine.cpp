#include "app/CommandLine.h"

#include "base/FileHelpers.h"
#include "base/Numbers.h"

#include <QRegularExpression>

namespace CommandLine {

namespace {

constexpr auto AnyCase = Qt::CaseInsensitive;
constexpr auto Exact = Qt::CaseSensitive;

void removeAll(QString &line, const QString &text, Qt::CaseSensitivity cs)
{
    line.remove(text, cs);
    line = line.trimmed();
}

// The line cut at its first space: everything before it goes.
void dropFirstToken(QString &line)
{
    const qsizetype space = line.indexOf(u' ');
    line = space < 0 ? QString() : line.mid(space).trimmed();
}

// "x,y" as two numbers; nullopt without a comma.
std::optional<std::pair<double, double>> pair(const QString &value)
{
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    return std::make_pair(Numbers::leadingNumber(value.left(comma)), Numbers::leadingNumber(value.mid(comma + 1)));
}

// Value of a key found anywhere, up to the next space; nullopt when the key is absent.
std::optional<QString> valueToSpace(const QString &line, const QString &key, qint32 &pos)
{
    pos = 0;
    if (!line.contains(key, AnyCase))
        return std::nullopt;
    return extractText(line, key, QStringLiteral(" "), 1, pos, true);
}

// One word of the line: the blanks between words separate them, except inside double quotes,
// where a name holding blanks stays one word.
struct Word {
    qsizetype start = 0;
    qsizetype length = 0;
};

QList<Word> words(const QString &line)
{
    QList<Word> out;
    qsizetype pos = 0;
    while (pos < line.size()) {
        if (line[pos] == u' ') {
            ++pos;
            continue;
        }
        const qsizetype start = pos;
        bool quoted = false;
        while (pos < line.size() && (quoted || line[pos] != u' ')) {
            if (line[pos] == u'"')
                quoted = !quoted;
            ++pos;
        }
        out.append({start, pos - start});
    }
    return out;
}

// The word cut out with one blank beside it, so the words around it keep one blank between them.
void removeWord(QString &line, const Word &word)
{
    qsizetype start = word.start, length = word.length;
    if (start > 0 && line[start - 1] == u' ') {
        --start;
        ++length;
    } else if (start + length < line.size() && line[start + length] == u' ') {
        ++length;
    }
    line.remove(start, length);
    line = line.trimmed();
}

// The first word that matches whole; nullopt when none does.
std::optional<Word> findWord(const QString &line, const QRegularExpression &whole)
{
    for (const Word &w : words(line))
        if (whole.match(QStringView(line).mid(w.start, w.length)).hasMatch())
            return w;
    return std::nullopt;
}

bool isNumeric(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

// The screen-saver preview: "/p" alone or followed by its window number ("/p 1234",
// "/p:1234", "/p1234"). Here absolute paths also begin with "/p" (/pictures, /photos),
// and those must stay paths.
bool isPreviewArgument(const QString &lower)
{
    if (!lower.startsWith(QLatin1String("/p")))
        return false;
    const QString rest = lower.mid(2);
    static const QRegularExpression windowNumber(QStringLiteral("^([ :].*|\\d+)?$"));
    return windowNumber.match(rest).hasMatch();
}

} // namespace

QString join(const QStringList &arguments)
{
    QStringList pieces;
    for (const QString &a : arguments)
        pieces << (a.contains(u' ') ? u'"' + a + u'"' : a);
    return pieces.join(u' ');
}

QString extractText(const QString &source, const QString &find, const QString &end, int startPos,
                    qint32 &foundPos, bool excludeFind)
{
    const qsizetype found = source.indexOf(find, qMax(startPos, 1) - 1, AnyCase);
    if (found < 0 || find.isEmpty())
        return {};
    const qsizetype pos = found + 1; // 1-based from here on
    const qsizetype skip = excludeFind ? find.size() : 0;
    qsizetype endPos = 0;
    if (end.isEmpty())
        endPos = pos + 1 <= source.size() ? pos + 1 : 0;
    else
        endPos = source.indexOf(end, pos, AnyCase) + 1; // searching from pos + 1, 1-based
    QString value;
    if (endPos > 0) {
        qsizetype length = endPos - pos - skip;
        // An end that lies inside the key itself ends nothing: the rest of the line is taken.
        if (length <= 0)
            length = source.size();
        value = source.mid(pos - 1 + skip, length);
    } else {
        value = source.mid(pos - 1 + skip);
    }
    foundPos = qint32(pos);
    return value;
}

bool isKioskLine(const QString &line)
{
    const QString lower = line.toLower();
    return lower.trimmed() == QLatin1String("/s") || isPreviewArgument(lower) || line.toUpper() == QLatin1String("Z7W");
}

bool isKeywordTemplate(const QString &line)
{
    return FileHelpers::isUrl(line) && line.contains(QLatin1String("%Korva%"));
}

QString takeDateSuffix(QString &line, const QDateTime &now)
{
    QString suffix;
    const struct {
        const char *option;
        const char *format;
    } rows[] = {{"+day", "yyyyMMdd"}, {"+time", "yyyyMMdd-HHmm"}, {"+hour", "yyyyMMdd-HH"}};
    for (const auto &row : rows) {
        if (line.contains(QLatin1String(row.option), AnyCase)) {
            suffix = now.toString(QLatin1String(row.format));
            removeAll(line, QLatin1String(row.option), AnyCase);
        }
    }
    return suffix;
}

Options takeOptions(QString &line)
{
    Options o;
    qint32 pos = 0;

    if (line.contains(QLatin1String("+slideshow2"), Exact)) {
        o.slideHorizontal = o.startSlideshow = true;
        removeAll(line, QStringLiteral("+slideshow2"), Exact);
    }
    if (line.contains(QLatin1String("+slideshow3"), Exact)) {
        o.slideVertical = o.startSlideshow = true;
        removeAll(line, QStringLiteral("+slideshow3"), Exact);
    }
    if (line.contains(QLatin1String("+slideshow"), Exact)) {
        o.startSlideshow = true;
        removeAll(line, QStringLiteral("+slideshow"), Exact);
    }

    if (const qsizetype at = line.indexOf(QLatin1String("refresh="), 0, Exact); at >= 0) {
        // The two characters after the key hold the number.
        static const QRegularExpression digits(QStringLiteral("^\\d+"));
        const QString run = digits.match(line.mid(at + 8, 2)).captured();
        if (!run.isEmpty()) {
            o.refreshMinutes = qint16(run.toInt());
            removeAll(line, QStringLiteral("refresh=") + run, Exact);
        }
    }

    const struct {
        const char *option;
        int value;
    } modes[] = {{"mode=1", 1}, {"mode=2", 1}, {"mode=3", 2}, {"mode=4", 3}};
    for (const auto &m : modes) {
        if (line.contains(QLatin1String(m.option), AnyCase)) {
            o.mouseModeOption = m.value;
            removeAll(line, QLatin1String(m.option), AnyCase);
        }
    }

    // "/s" is a word of its own: here paths such as /srv, /snap and /sys begin with it too.
    static const QRegularExpression subFolders(QStringLiteral("^/s$"), QRegularExpression::CaseInsensitiveOption);
    while (const auto word = findWord(line, subFolders)) {
        o.subfolderSearch = true;
        removeWord(line, *word);
    }

    if (line.contains(QLatin1String("action="), AnyCase)) {
        const QString value = extractText(line, QStringLiteral("action="), QString(), 1, pos, true);
        if (!value.isEmpty()) {
            o.actionWord = value;
            line = line.left(pos - 1).trimmed();
        }
    }
    if (line.contains(QLatin1String("fldr="), AnyCase)) {
        o.contentFolder = extractText(line, QStringLiteral("fldr="), QString(), 1, pos, true);
        line = line.left(pos - 1).trimmed();
    }

    // The idle time opens the line; elsewhere on it, a word of "t-" and a number.
    static const QRegularExpression idleWord(QStringLiteral("^t-[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (line.startsWith(QLatin1String("t-"), Exact)) {
        const qsizetype space = line.indexOf(u' ');
        o.idleGiven = true;
        o.idleExitSeconds = Numbers::roundToInt16(Numbers::leadingNumber(line.mid(2, space < 0 ? -1 : space - 2)));
        dropFirstToken(line);
    } else if (const auto word = findWord(line, idleWord)) {
        o.idleGiven = true;
        o.idleExitSeconds = Numbers::roundToInt16(Numbers::leadingNumber(line.mid(word->start + 2, word->length - 2)));
        removeWord(line, *word);
    }

    // A position is a word of its own, anywhere on the line, and a target must go with it.
    static const QRegularExpression positionWord(QStringLiteral("^xy="), QRegularExpression::CaseInsensitiveOption);
    if (const auto word = findWord(line, positionWord)) {
        const auto xy = pair(line.mid(word->start + 3, word->length - 3));
        if (xy && words(line).size() > 1) {
            o.posXPx = xy->first;
            o.posYPx = xy->second;
            removeWord(line, *word);
        }
    }
    if (const auto value = valueToSpace(line, QStringLiteral("wh="), pos)) {
        if (const auto wh = pair(*value)) {
            o.fixedWidthPx = wh->first;
            o.fixedHeightPx = wh->second;
            line = (line.left(pos - 1) + line.mid(pos - 1 + 3 + value->size())).trimmed();
        }
    }
    if (const auto value = valueToSpace(line, QStringLiteral("iq="), pos)) {
        if (isNumeric(*value))
            o.jpegQuality = Numbers::roundToInt16(value->trimmed().toDouble());
        line = (line.left(pos - 1) + line.mid(pos - 1 + 3 + value->size())).trimmed();
    }
    return o;
}

std::optional<WebSnapshot> webSnapshot(const QString &line)
{
    if (!line.startsWith(QLatin1String("web"), AnyCase))
        return std::nullopt;
    WebSnapshot shot;
    const QString head = line.left(4).toLower();
    if (head == QLatin1String("web+")) {
        shot.useSnapshotTool = true;
        shot.address = line.mid(5).trimmed();
    } else if (head == QLatin1String("web-")) {
        shot.useFirefox = true;
        shot.address = line.mid(5).trimmed();
    } else {
        shot.address = line.mid(4).trimmed();
    }
    // A path with spaces arrives quoted from the joined command line; the quotes are not
    // part of the file's name.
    if (shot.address.size() >= 2 && shot.address.startsWith(u'"') && shot.address.endsWith(u'"'))
        shot.address = shot.address.mid(1, shot.address.size() - 2);
    return shot;
}

} // namespace CommandLine

