#pragma once
// Hand-filled list items for the catalogue, sort and export tests.

#include <memory>
#include <optional>
#include <string>

#include "filelist/list_item.h"

inline std::unique_ptr<LVItemData> ScannedItem(const std::string& name) {
    auto item = MakeListItem("/music/" + name);
    item->bScanned = true;
    item->texts.quality = 1;
    return item;
}

// Every text different, so a test sees which one a column shows.
inline void FillDistinctTexts(LVItemData& item) {
    Mp3Texts& t = item.texts;
    t.encoder = "Lame 3.97";
    t.durationText = "00:03:25";
    t.modeText = "joint stereo";
    t.scalefacUse = "12%";
    t.emphasisText = "non ";
    t.bitrateText = "192";
    t.typeText = "mpeg 1 layer III";
    t.sizeText = "4,923,392";
    t.framesText = "1000+";
    t.frequencyText = "44100";
    t.reservoirText = "311";
    t.completeText = "maybe";
    t.vbrText = "yes";
    t.indexText = "no";
    t.syncErrorsText = "0";
    t.quality = 2;
    item.integrity.problems = {{"truncatedFrame", ProblemSeverity::Warning, "Trame tronquée", 900}};
}

// What the spectrum pass would leave on the item.
inline void SetSpectrum(LVItemData& item, std::optional<double> cutoffHz, SpectrumVerdict verdict,
                        std::optional<int> sourceKbps = std::nullopt) {
    SpectrumJudgement judgement;
    judgement.verdict = verdict;
    judgement.sourceKbps = sourceKbps;
    item.spectrum = MakeItemSpectrum(cutoffHz, judgement);
}
