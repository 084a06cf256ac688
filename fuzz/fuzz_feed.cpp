// Feeds as a keyword service (or whoever answers in its place) may send them: the body
// becomes list entries, one a line and none empty, never more than the list holds; and a hostile keyword must stay one value of the request.
#include "FuzzInput.h"
#include "channels/FeedText.h"

#include <QUrl>
#include <QUrlQuery>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList entries = FeedText::entries(body);
    if (entries.size() > FeedText::MaxEntries)
        __builtin_trap();
    for (const QString &entry : entries) {
        if (entry.isEmpty())
            __builtin_trap(); // an empty line is never an entry
    }

    const QString keyword = QString::fromUtf8(body.left(200));
    const QUrl request(FeedText::request(QStringLiteral("http://127.0.0.1:9"), keyword, true, QStringLiteral("XX"),
                                         QStringLiteral("R7"), QStringLiteral("G3")));
    if (request.host() != QLatin1String("127.0.0.1"))
        __builtin_trap(); // a keyword must never move the request to another host
    return 0;
}
