#pragma once
// What the file list and its spectrum pool hand each other.
//
// As with the scan worker, the pool never touches the list's items: a job carries the item's
// id, its path and the figures the expected cut-off is read from, and the answer names the id
// and the pass. The list looks the id up when the answer arrives, so the answer for an item
// deleted since (refill, drop) finds nothing and is dropped, and one from a pass stopped since
// is dropped by its number.
//
//   UWM_SPECTRUMDONE  pool -> list  SpectrumDone, one per file analysed

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/messages.h"
#include "spectrum/cutoff_verdict.h"

struct SpectrumJob {
    std::uint64_t nId = 0;  // the list item's id
    std::string strPath;
    int bitrateKbps = 0;    // the average bitrate
    long sampleRate = 0;    // 0: the decoder's
    int lameLowpassHz = 0;  // the LAME tag's low-pass; 0 for none
};

struct SpectrumDone {
    static constexpr int kMessage = UWM_SPECTRUMDONE;
    std::uint64_t nId = 0;
    unsigned pass = 0;               // the pass the job belonged to
    std::optional<double> cutoffHz;  // none when no cliff was found or the file did not decode
    SpectrumJudgement judgement;
};

// The analysis of one file as the scanner does it: decoded, its cliff found, and judged against
// the LAME tag's low-pass, else the bitrate's default. `goOn` is asked now and then; false stops
// the decoding, and the answer is then not conclusive.
SpectrumDone MeasureSpectrum(const SpectrumJob& job, const std::function<bool()>& goOn);
