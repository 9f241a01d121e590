// libFuzzer target: a settings file of arbitrary bytes never stops the program, and what it then
// writes reads back as itself.

#include <cstdlib>

#include "fuzz/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz_replay::SettingsBytes(data, size)) std::abort();
    return 0;
}
