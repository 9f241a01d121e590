// libFuzzer target: the whole scan of one file over arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "engine/mp3_file.h"
#include "engine/mp3_texts.h"
#include "engine/scan_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        CMp3File probe;
        probe.IsMp3Memory(data, size);
    }
    CMp3File file;
    if (!file.OpenMemory(data, size, "fuzz.mp3")) return 0;
    Mp3Result result{};
    Mp3Texts texts;
    // A partial scan, then a full one on the same object, as the list worker does.
    for (int limit : {3, -1}) {
        try {
            if (file.ProcessFrames(result, limit, nullptr)) MakeTexts(texts, result, limit < 0);
        } catch (const Mp3Error&) {
            return 0;
        }
    }
    return 0;
}
