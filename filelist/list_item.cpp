/*
 * Builds list items and the display texts of the spectrum pass. An item takes a process-wide
 * number on construction, and MakeListItem then splits its path into a folder in raw bytes, a
 * display name and an optional sub-folder text. MakeItemSpectrum copies a judgement's figures and
 * adds the two French cell texts.
 */
#include "filelist/list_item.h"

#include <atomic>
#include <cmath>

#include "filelist/utf8_text.h"
#include "platform/runtime/path_names.h"

namespace {

std::uint64_t NextItemId() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: only the uniqueness of the number matters, and it orders no other
    // memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// One decimal with a comma, as the French list shows numbers: "16,1".
std::string KhzText(double hz) {
    // Rounding once, in tenths of a kHz, lets a carry reach the whole part: 15960 Hz gives 160
    // tenths, hence "16,0".
    const long tenths = std::lround(hz / 100.0);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

std::string VerdictText(const SpectrumJudgement& judgement) {
    switch (judgement.verdict) {
        case SpectrumVerdict::Consistent:
            return "cohérent";
        case SpectrumVerdict::LossySource:
            return judgement.sourceKbps ? "source avec pertes probable (~" +
                                              std::to_string(*judgement.sourceKbps) + " kbit/s)"
                                        : "source avec pertes probable";
        case SpectrumVerdict::Inconclusive:
            break;
    }
    return "non concluant";
}

}  // namespace

ItemSpectrum MakeItemSpectrum(std::optional<double> cutoffHz, const SpectrumJudgement& judgement) {
    ItemSpectrum s;
    s.cutoffHz = cutoffHz;
    if (cutoffHz) s.cutoffText = KhzText(*cutoffHz);
    s.expectedCutoffHz = judgement.expectedCutoffHz;
    s.verdict = judgement.verdict;
    s.sourceKbps = judgement.sourceKbps;
    s.confidence = judgement.confidence;
    s.reasons = judgement.reasons;
    s.sourceText = VerdictText(judgement);
    return s;
}

LVItemData::LVItemData() : nId(NextItemId()) {}

std::unique_ptr<LVItemData> MakeListItem(const std::string& path, const std::string& root) {
    auto item = std::make_unique<LVItemData>();
    item->strPath = path;
    item->strFolder = FolderOfPath(path);
    item->strName = ValidUtf8(FileNameOfPath(path));
    if (!root.empty() && item->strFolder.size() > root.size() &&
        item->strFolder.compare(0, root.size(), root) == 0) {
        // The root as the walk was given it, with or without its closing slash.
        const size_t from = root.back() == '/' ? root.size() : root.size() + 1;
        // With the folder "/m/a", the root "/m" gives 2 + 1 and the root "/m/" gives 3, so both
        // leave "a".
        if (from <= item->strFolder.size())
            item->strSubfolder = ValidUtf8(item->strFolder.substr(from));
    }
    return item;
}
