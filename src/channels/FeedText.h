#pragma once
#include <QByteArray>
#include <QStringList>

// A feed's body as the entries of a content list. A feed is data: each line is one source, as
// a playlist's line is (a web address, a path, a template source, a "?" keyword that the
// template expansion asks the product site about); nothing in it is ever run. Lines end with
// CR LF, LF or CR. Blank lines, lines with control characters and lines that begin with "-"
// are dropped, and a body that holds a NUL byte (a picture or other binary answer) or begins
// with "<" (a web page, such as the site's error page) is no list at all.
namespace FeedText {
// At most this many entries are taken, the content list's own limit.
inline constexpr int MaxEntries = 32768;
// The entries, in order; empty when the body is empty, binary or has no usable line.
QStringList entries(const QByteArray &body);
// The feed request for a keyword: every space removed; a kiosk start adds its country,
// region and group. Characters that would change the query (& # ? % + = and the like) are
// percent-encoded, so a keyword can only ever be one value.
QString request(const QString &siteBase, const QString &keyword, bool kiosk, const QString &locale,
                const QString &region, const QString &group);
} // namespace FeedText
