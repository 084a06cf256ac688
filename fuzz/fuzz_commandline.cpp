// The command line, cut the way a start cuts it: the keyword template, the date suffix,
// the kiosk words, the options in their order and the snapshot form; and the text search
// every option rule is built on, with the input's second text as the word looked for.
#include "FuzzInput.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [line, find] = fuzzTwoTexts(data, size);
    QString target = line;
    CommandLine::isKeywordTemplate(target);
    CommandLine::takeDateSuffix(target, QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
    CommandLine::isKioskLine(target);
    CommandLine::takeOptions(target);
    CommandLine::webSnapshot(target);
    CommandLine::join(line.split(u' '));

    for (const int start : {1, 0, -3, int(line.size()), int(line.size()) + 5}) {
        qint32 found = 0;
        CommandLine::extractText(line, find, QStringLiteral(" "), start, found, true);
        CommandLine::extractText(line, find, QString(), start, found, false);
    }
    return 0;
}
