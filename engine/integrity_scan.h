#pragma once
// How a scan fills an IntegrityReport. The frame walk gathers what it sees on the way (frame
// CRCs, exact lengths, where sync was lost) in a collector attached to the file; once the walk
// is over the report is put together from it, the first frame's tag and, when asked and every
// frame was read, the music CRC over the audio bytes.

#include <memory>

#include "engine/integrity_report.h"
#include "engine/mp3_result.h"
#include "engine/mp3_texts.h"

class CMp3File;

struct IntegrityOptions {
    // Read the audio bytes once more for the music CRC; only done when every frame was read
    // (else the verdict is "not checked (partial read)").
    bool checkMusicCrc = false;
};

// Attach before CMp3File::ProcessFrames, finish after it; one collector per walk. A walk run
// again over the same file (the read-again rule) starts the collector afresh.
class CIntegrityScan {
public:
    // With options.checkMusicCrc the walk keeps the music CRC as it reads, and Finish reads
    // again only what the walk skipped; Finish's own options still decide what is checked.
    explicit CIntegrityScan(CMp3File& file, const IntegrityOptions& options = {});
    ~CIntegrityScan();
    CIntegrityScan(const CIntegrityScan&) = delete;
    CIntegrityScan& operator=(const CIntegrityScan&) = delete;

    // The report of the walk that ended with `result` and `texts` (the texts' encoder gives the
    // evidence). Reads from the file where the tag or the music CRC need it.
    IntegrityReport Finish(const Mp3Result& result, const Mp3Texts& texts,
                           const IntegrityOptions& options);

private:
    struct State;
    CMp3File& m_file;
    std::unique_ptr<State> m_state;
};
