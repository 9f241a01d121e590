// libFuzzer target: the scan of one file over arbitrary bytes with the integrity report
// gathered, a partial walk then a full one on the same collector, the music CRC asked for.

#include "fuzz/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz_replay::IntegrityBytes(data, size)) __builtin_trap();  // most severe first
    return 0;
}
