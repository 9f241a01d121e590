// libFuzzer target: the scan of one file over arbitrary bytes with the integrity report
// gathered, a partial walk then a full one on the same collector, the music CRC asked for.

#include <cstddef>
#include <cstdint>

#include "engine/integrity_scan.h"
#include "engine/mp3_file.h"
#include "engine/mp3_texts.h"
#include "engine/scan_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMp3File file;
    if (!file.OpenMemory(data, size, "fuzz.mp3")) return 0;
    CIntegrityScan scan(file);
    Mp3Result result{};
    Mp3Texts texts;
    IntegrityOptions options;
    options.checkMusicCrc = true;
    for (int limit : {3, -1}) {
        try {
            if (!file.ProcessFrames(result, limit, nullptr)) return 0;
        } catch (const Mp3Error&) {
            return 0;
        }
        MakeTexts(texts, result, false);
        const IntegrityReport report = scan.Finish(result, texts, options);
        if (report.problems.size() > 1 &&
            report.problems[0].severity < report.problems.back().severity)
            __builtin_trap();  // most severe first
    }
    return 0;
}
