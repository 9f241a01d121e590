// libFuzzer target: the spectrum's decoder path over arbitrary bytes, with a small spectrogram,
// and the verdict on what it measured.

#include "fuzz/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz_replay::DecodeBytes(data, size)) __builtin_trap();  // progress outside 0..1
    return 0;
}
