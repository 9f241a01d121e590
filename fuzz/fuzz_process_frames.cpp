// libFuzzer target: the whole scan of one file over arbitrary bytes.

#include "fuzz/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_replay::ScanBytes(data, size);
    return 0;
}
