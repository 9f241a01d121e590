/*
 * Runs one file through the engine and fills its result record, its texts and, on request, an
 * integrity report. Both public entry points go into the same routine, which opens the file,
 * checks its middle, walks the frames and builds the texts from the result. When a limited walk
 * leaves the encoder unknown, a second walk without a limit may follow, and the texts are built
 * again.
 */
#include "engine/scan_file.h"

#include <optional>

namespace {

// options and integrity come as a pair, both set or both null: options is dereferenced wherever
// integrity is set.
ScanOutcome Scan(const std::string& path, int frameLimit, bool readAllUnknown, bool monoQuality,
                 CMp3File::sink* sink, Mp3Result& result, Mp3Texts& texts,
                 const IntegrityOptions* options, IntegrityReport* integrity) {
    // One open for the check and the scan: the file's reads are announced once and the
    // bytes both look at are read once.
    CMp3File file;
    if (!file.OpenForScan(path, frameLimit) || !file.StreamFoundInMiddle()) {
        return ScanOutcome::NotMp3;
    }
    result.allFramesRead = 0;
    // Only a caller that asks for the report pays for gathering it.
    std::optional<CIntegrityScan> gather;
    // Built before the walk and declared after file, so it is destroyed before file on every way
    // out, a throw included.
    if (integrity) gather.emplace(file, *options);
    // ProcessFrames gets -1 for all frames, so a limit of 0 becomes -1 while 500 stays 500.
    const int limit = frameLimit == 0 ? -1 : frameLimit;
    if (!file.ProcessFrames(result, limit, sink)) return ScanOutcome::Stopped;
    MakeTexts(texts, result, monoQuality);
    if (result.allFramesRead == 0 && readAllUnknown && texts.encoder == "Unknown") {
        if (integrity) {
            // The second walk starts again, so findings of the first must not be carried into its
            // report.
            gather.reset();
            gather.emplace(file, *options);
        }
        if (!file.ProcessFrames(result, -1, sink)) return ScanOutcome::Stopped;
        MakeTexts(texts, result, monoQuality);
    }
    if (integrity) *integrity = gather->Finish(result, texts, *options);
    return ScanOutcome::Scanned;
}

}  // namespace

ScanOutcome ScanFile(const std::string& path, int frameLimit, bool readAllUnknown, bool monoQuality,
                     CMp3File::sink* sink, Mp3Result& result, Mp3Texts& texts) {
    return Scan(path, frameLimit, readAllUnknown, monoQuality, sink, result, texts, nullptr,
                nullptr);
}

ScanOutcome ScanFileWithIntegrity(const std::string& path, int frameLimit, bool readAllUnknown,
                                  bool monoQuality, CMp3File::sink* sink, Mp3Result& result,
                                  Mp3Texts& texts, const IntegrityOptions& options,
                                  IntegrityReport& integrity) {
    return Scan(path, frameLimit, readAllUnknown, monoQuality, sink, result, texts, &options,
                &integrity);
}

void MarkScanFailed(Mp3Result& result, Mp3Texts& texts) {
    texts.encoder = "--";
    texts.modeText = "--";
    texts.bitrateText = "--";
    texts.sizeText = "--";
    // The export writes grade 0 as "bad".
    texts.quality = 0;
    result.duration = 0;
}
