// Keys as a command file or the keyboard hands them over: each pair of bytes is a key code
// and its shift bits (1 Shift, 2 Ctrl, 4 Alt, and whatever else a file writes), pressed in
// turn on a key map whose commands are recorded. Also Qt key events with any modifiers.
#include "Fakes.h"
#include "FuzzInput.h"
#include "RecordingCommands.h"
#include "config/StartupFacts.h"
#include "keys/DesktopPrograms.h"
#include "keys/KeyHandler.h"
#include "keys/KeyTranslation.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    StartupFacts facts;
    facts.kioskMode = data[0] & 1;
    facts.isClone = data[0] & 2;
    RecordingCommands commands;
    commands.hand = data[0] & 4;
    commands.feed = data[0] & 8;
    RecordingLauncher launcher(commands.log);
    FakeSystemInfo system;
    DesktopPrograms programs(launcher, system);
    KeyHandler handler(facts, commands.targets(programs));
    for (size_t i = 1; i + 3 < size && i < 400; i += 4) {
        const qint16 code = qint16(data[i] | (data[i + 1] << 8));
        const qint16 shift = qint16(data[i + 2] | (data[i + 3] << 8));
        handler.pressKey(code, shift);
        QtKeyInput input;
        input.key = code | (int(shift & 0x7f) << 24);
        input.modifiers = Qt::KeyboardModifiers(uint(shift) << 24);
        input.nativeModifiers = quint32(shift);
        input.nativeScanCode = quint32(code & 0xff);
        const VirtualKey key = translateKey(input);
        handler.typeKey(key);
    }
    return 0;
}
