#pragma once
#include <QByteArray>
#include <QStringList>

// A feed's body as the entries of a content list. A feed is data: each line is one picture
// address or path, nothing in it is ever run. Lines that are neither a web address, an
// absolute path nor a template source ("%...") are dropped, and a body that holds a NUL
// byte (a picture or other binary answer) is no list at all.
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
