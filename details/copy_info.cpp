/*
 * Builds the plain-text report of one scan result as a single string. BuildCopyInfoText has
 * MakeTexts turn the record into texts, then appends line after line through one local helper that
 * adds the line end. Chart rows come from CopyInfoBitrateLine and the key and value rows from
 * AttributeLine; both pad with blanks so that the columns meet in a fixed-width font.
 */
#include "details/copy_info.h"

#include <algorithm>
#include <cstdio>

#include "engine/mp3_texts.h"
#include "engine/mpeg_header.h"
#include "filelist/utf8_text.h"
#include "platform/runtime/path_names.h"

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr int kBarWidth = 40;
constexpr int kBarColumn = 45;
constexpr std::size_t kKeyWidth = 20;

std::string AttributeLine(const std::string& key, const std::string& value) {
    std::string line = key;
    const std::size_t length = Utf8Length(key);
    // Padding goes by characters, not bytes: "Fréquence" is 10 bytes but 9 characters, so it gets
    // 11 blanks and its colon lines up with the others. A key longer than 20 is kept whole and
    // pushes its colon to the right.
    if (length < kKeyWidth) line.append(kKeyWidth - length, ' ');
    // Values may hold bytes copied from the file (the encoder's mark): no control character
    // may break the report's lines.
    return line + ": " + PrintableUtf8(value);
}

}  // namespace

std::string CopyInfoSignature(const std::string& versionTitle, const std::string& webAddress) {
    return "--[ " + versionTitle + " ]--[ " + webAddress + " ]--";
}

std::string CopyInfoBitrateLine(int kbps, long long count, long long largest, long long frames) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d", kbps);
    // With largest 1000, a count of 250 gives 250 * 40 / 1000 = 10 bars, then 35 blanks. The
    // division rounds down, so a small count can show no bar. The clamp also keeps the blank count
    // below from going negative, which would wrap to a huge size_t.
    const long long bars = largest > 0 ? std::clamp(count * kBarWidth / largest, 0LL,
                                                    static_cast<long long>(kBarWidth))
                                       : 0;
    // A record always counts at least as many frames as any histogram cell; guard the
    // division for a hand-made one.
    const double share =
        frames > 0 ? static_cast<double>(count) * 100.0 / static_cast<double>(frames) : 0.0;
    // The share and its percent sign together take 7 characters: "  75.0%", " 100.0%".
    char percent[32];
    std::snprintf(percent, sizeof percent, "%6.1f%%", share);
    std::string line = number;
    line.append(5, ' ');
    line.append(static_cast<std::size_t>(bars), '|');
    line.append(static_cast<std::size_t>(kBarColumn - bars), ' ');
    return line + percent;
}

std::string BuildCopyInfoText(const Mp3Result& result, const std::string& path,
                              const std::string& versionTitle, const std::string& webAddress) {
    Mp3Texts texts;
    MakeTexts(texts, result, false);

    const std::string name = PrintableUtf8(FileNameOfPath(path));
    // Made valid before it is measured, so the rules around the chart match the signature as
    // written on the last line.
    const std::string signature = ValidUtf8(CopyInfoSignature(versionTitle, webAddress));
    const std::string signatureRule(Utf8Length(signature), '-');

    std::string out;
    auto line = [&out](const std::string& text) { out += text + kLineEnd; };

    line(name);
    line(std::string(Utf8Length(name), '-'));
    line("");
    line("Bitrates:");
    line(signatureRule);
    // Bars are scaled to the fullest cell but percentages to all frames: cells of 600 and 300 in
    // 1000 frames give 40 and 20 bars, 60.0% and 30.0%.
    long long largest = 0;
    for (int i = 0; i < 15; ++i) largest = std::max<long long>(largest, result.bitrateHist[i]);
    if (largest == 0) largest = 1;
    for (int i = 0; i < 15; ++i) {
        const long long count = result.bitrateHist[i];
        if (count <= 0) continue;
        line(CopyInfoBitrateLine(BitrateKbps(result.lsf, result.layer, i), count, largest,
                                 result.frames));
    }
    line(signatureRule);
    line("");
    line(AttributeLine("Type", texts.typeText));
    line(AttributeLine("Bitrate", std::to_string(result.avgBitrate)));
    line(AttributeLine("Mode", texts.modeText));
    line(AttributeLine("Fréquence", std::to_string(result.sampleRate) + " Hz"));
    line(AttributeLine("Trames", std::to_string(result.frames)));
    line(AttributeLine("Durée ", texts.durationText));
    line(AttributeLine("Réservoir Max", std::to_string(result.maxReservoir)));
    line(AttributeLine("Renfort ", texts.emphasisText));
    line(AttributeLine("Réparat°", texts.scalefacUse));
    line(AttributeLine("Complet ", result.lastFrameWhole ? "yes" : "no"));
    line(AttributeLine("Codeur ", texts.encoder));
    line("");
    line(signature);
    return out;
}
