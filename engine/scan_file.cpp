#include "engine/scan_file.h"

#include <optional>

namespace {

ScanOutcome Scan(const std::string& path, int frameLimit, bool readAllUnknown, bool monoQuality,
                 CMp3File::sink* sink, Mp3Result& result, Mp3Texts& texts,
                 const IntegrityOptions* options, IntegrityReport* integrity) {
    {
        CMp3File probe;
        if (!probe.IsMp3(path)) return ScanOutcome::NotMp3;
    }
    CMp3File file;
    result.allFramesRead = 0;
    if (!file.Open(path)) return ScanOutcome::CannotOpen;
    // Only a caller that asks for the report pays for gathering it.
    std::optional<CIntegrityScan> gather;
    if (integrity) gather.emplace(file, *options);
    const int limit = frameLimit == 0 ? -1 : frameLimit;
    if (!file.ProcessFrames(result, limit, sink)) return ScanOutcome::Stopped;
    MakeTexts(texts, result, monoQuality);
    if (result.allFramesRead == 0 && readAllUnknown && texts.encoder == "Unknown") {
        if (integrity) {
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
    texts.quality = 0;
    result.duration = 0;
}
