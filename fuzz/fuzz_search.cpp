// The image search panel's word as typed: made into the panel's file pattern and searched
// in a small folder, alone and through its sub-folders. Whatever the word holds (slashes,
// "..", wildcards, ";"), nothing outside the folder is found and the list stays within its
// bounds. The input's second text is a file name: the matcher must answer the same for it
// whether it looks at the name as text or on its bytes.
#include "FakeListHost.h"
#include "FuzzInput.h"
#include "Fixture.h"
#include "base/NameMatcher.h"
#include "content/ListSources.h"
#include "panels/SearchPanel.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {
QTemporaryDir *folder = nullptr;

void makeFolder()
{
    folder = new QTemporaryDir;
    fixture::make(*folder, {QStringLiteral("a.jpg"), QStringLiteral("Beach day.JPG"), QStringLiteral("b.png"),
                            QStringLiteral("Ärger.jpg"), QStringLiteral("f?.jpg"), QStringLiteral("semi;colon.jpg"),
                            QStringLiteral("g.jpg.png"), QStringLiteral("notes.txt"), QStringLiteral("sub/c.jpg"),
                            QStringLiteral("sub/deep/d.PNG"), QStringLiteral(".hidden/e.jpg"),
                            QStringLiteral("empty/")});
    // A name that is not UTF-8, as a disk from elsewhere may hold.
    const QByteArray odd = QFile::encodeName(folder->path()) + "/\xff\xfe.jpg";
    if (const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT, 0644); fd >= 0)
        ::close(fd);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    makeFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool png = data[0] & 1;
    const bool subFolders = data[0] & 2;
    const auto [word, name] = fuzzTwoTexts(data + 1, size - 1);

    const QString root = folder->path();
    const QString pattern = SearchPanel::searchPattern(root, word, png);
    NavigatedList owner;
    FakeListHost host{owner.nav};
    ListSources &sources = host.listSources(owner.nav);
    const bool found = sources.loadImages(pattern, subFolders);
    if (owner.list.lastIndex > owner.list.upperBound() || (found && owner.list.lastIndex < 0))
        __builtin_trap(); // the last index must name a slot
    if (found) {
        static const QString inside = QFileInfo(root).canonicalFilePath() + u'/';
        for (const QString &path : owner.list.sources()) {
            // The folder that holds it: a name that is not UTF-8 does not come back whole.
            if (!(QFileInfo(QFileInfo(path).path()).canonicalFilePath() + u'/').startsWith(inside))
                __builtin_trap(); // a word never takes the search out of its folder
        }
    }

    // Matched as text and on its bytes: one answer.
    const NameMatcher matcher(word);
    const QByteArray bytes = name.toUtf8();
    if (QString::fromUtf8(bytes) == name && matcher.matches(QStringView(name)) != matcher.matches(QByteArrayView(bytes)))
        __builtin_trap();
    return 0;
}
