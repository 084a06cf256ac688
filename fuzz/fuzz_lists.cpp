// Playlists and pasted text: the line splitting, a playlist's text, a pasted list and a
// Send To argument line, into a list held by a real navigator.
#include "FakeListHost.h"
#include "FuzzInput.h"
#include "content/ListSources.h"
#include "content/ListText.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    splitLines(text);
    trimSpaces(text);
    ListSources::sendToFileList(text);

    NavigatedList owner;
    FakeListHost host{owner.nav};
    ListSources &sources = host.listSources(owner.nav);
    sources.loadPlayList(QStringLiteral("/nonexistent/fuzz.txt"), text);
    sources.loadPastedList(text);
    if (owner.list.lastIndex > owner.list.upperBound())
        __builtin_trap(); // the last index must name a slot
    return 0;
}
