#include "engine/scan_file.h"

ScanOutcome ScanFile(const std::string& path, int frameLimit, bool readAllUnknown, bool monoQuality,
                     CMp3File::sink* sink, Mp3Result& result, Mp3Texts& texts) {
    {
        CMp3File probe;
        if (!probe.IsMp3(path)) return ScanOutcome::NotMp3;
    }
    CMp3File file;
    result.allFramesRead = 0;
    if (!file.Open(path)) return ScanOutcome::CannotOpen;
    const int limit = frameLimit == 0 ? -1 : frameLimit;
    if (!file.ProcessFrames(result, limit, sink)) return ScanOutcome::Stopped;
    MakeTexts(texts, result, monoQuality);
    if (result.allFramesRead == 0 && readAllUnknown && texts.encoder == "Unknown") {
        if (!file.ProcessFrames(result, -1, sink)) return ScanOutcome::Stopped;
        MakeTexts(texts, result, monoQuality);
    }
    return ScanOutcome::Scanned;
}

void MarkScanFailed(Mp3Result& result, Mp3Texts& texts) {
    texts.encoder = "--";
    texts.modeText = "--";
    texts.bitrateText = "--";
    texts.sizeText = "--";
    texts.quality = 0;
    result.duration = 0;
}
