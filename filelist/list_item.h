#pragma once
// One file of the list, shared by the list window and the headless scanner.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/integrity_report.h"
#include "engine/mp3_result.h"
#include "engine/mp3_texts.h"
#include "filelist/scan_report.h"
#include "spectrum/cutoff_verdict.h"

// What the spectrum pass found for one file, with the two cells it fills.
struct ItemSpectrum {
    std::optional<double> cutoffHz;  // none when no cliff was found or the file did not decode
    double expectedCutoffHz = 0.0;
    SpectrumVerdict verdict = SpectrumVerdict::Inconclusive;
    std::optional<int> sourceKbps;  // only for a lossy source
    double confidence = 0.0;
    std::vector<std::string> reasons;  // the verdict's, or why the file did not decode
    std::string cutoffText;            // "Coupure (kHz)": "16,1"; empty without a cut-off
    std::string sourceText;            // "Source": the verdict in words
};

// The pass's figures for a file: the measured cut-off (none without a cliff) and the verdict.
ItemSpectrum MakeItemSpectrum(std::optional<double> cutoffHz, const SpectrumJudgement& judgement);

// Items are heap objects owned by the list. A worker never holds one: it scans into its own
// record and texts and addresses the item by `nId`, so a notice for an item deleted in the
// meantime finds no item and is dropped.
struct LVItemData {
    LVItemData();
    virtual ~LVItemData() = default;

    LVItemData(const LVItemData&) = delete;
    LVItemData& operator=(const LVItemData&) = delete;

    const std::uint64_t nId;  // unique for the life of the process, never 0

    std::string strFolder;     // the folder that holds the file
    std::string strSubfolder;  // that folder from the one the list shows ("" for its own files)
    int nIcon = -1;
    Mp3Result result{};
    Mp3Texts texts;          // quality -1 until the first scan
    std::string strName;     // display name: the file name as valid UTF-8
    std::string strPath;     // full path, the file system's bytes as they are
    std::string strQuality;  // always empty: the model gives the cell its grade colour and word
    bool bScanned = false;
    IntegrityReport integrity;  // of the last scan; empty until then (its worst problem is the
                                // "Problèmes" cell)
    std::optional<ItemSpectrum> spectrum;  // none until the spectrum pass analysed the file
    // Set on a file that gave no result (empty, unreadable, not MP3) and is listed all the same:
    // its reason is the "Problèmes" cell and every figure reads "--".
    std::optional<UnreadableFile> unreadable;
};

// A fresh, unscanned item for the file at `path` (bytes as the file system gives them); with a
// `root`, the folder from it is kept as the item's sub-folder text (valid UTF-8).
std::unique_ptr<LVItemData> MakeListItem(const std::string& path, const std::string& root = {});
