// Command files as anyone who can write to the share may write them: the bytes are judged,
// and what is taken is sorted into one command. A key command must carry a whole 16-bit
// code, and nothing but the listed kinds may come out.
#include "FuzzInput.h"
#include "reflection/CommandFile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!CommandFile::refusalFor(bytes).isEmpty())
        return 0;
    const MirrorCommand command = CommandFile::interpret(QString::fromUtf8(bytes), QStringLiteral("TESTBOX"));
    if (command.kind != MirrorCommand::Kind::Key && (command.keyCode != 0 || command.shift != 0))
        __builtin_trap(); // only a key command carries a key
    return 0;
}
