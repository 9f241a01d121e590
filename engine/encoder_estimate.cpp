#include "engine/encoder_estimate.h"

#include <cstring>
#include <string_view>

#include "engine/mpeg_header.h"

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Short blocks used: the encoders that switch windows.
std::string WithShortBlocks(const Mp3Result& r) {
    const bool scfsi = r.scfsi != 0;
    const bool scalefacScale = r.scalefacScale > 0;
    const bool padding = r.padding != 0;
    if (scfsi) return scalefacScale ? "Lame" : "Lame (old) or m3e";
    if (scalefacScale) {
        if (padding && r.original == 0) return "FhG (fastenc or mp3enc)";
        if (padding) {
            switch (TailSum(r)) {
                case 0:
                    return "FhG (fastenc)";
                case 2550:
                    return "FhG (l3enc)";
                case 160:
                    return "FhG (fastenc)";
                default:
                    return "FhG (l3enc or fastenc)";
            }
        }
        return r.vbr ? "FhG (fastenc)" : "FhG (ACM or producer pro)";
    }
    if (r.mode == 1 && padding && r.original == 0 && r.copyright == 0) return "QDesign";
    if (r.vbr) return "Lame (old)";
    if (r.mode == 2) return padding ? "Blade" : "dist10 encoder or other encoder";
    // A partly read file with a well-used reservoir may still turn out otherwise.
    if (r.allFramesRead == 0 && r.maxReservoir >= 80) return "Unknown";
    return padding ? "Blade" : "dist10 encoder or other encoder";
}

std::string WithoutShortBlocks(const Mp3Result& r) {
    const bool scfsi = r.scfsi != 0;
    const bool padding = r.padding != 0;
    if (r.mode == 2) return (scfsi || r.scalefacScale > 0) ? "Unknown" : "Shine";
    if (r.modeExtCount[1] > 0 || r.modeExtCount[3] > 0) return "Xing (very old)";
    if (scfsi) return "Xing (new)";
    if (r.mode == 1) {
        if (r.modeExtCount[0] == 0) {
            return (padding && r.original == 0 && r.copyright == 0) ? "QDesign (fast mode)"
                                                                    : "Unknown";
        }
        if (padding) return r.original == 1 ? "FhG (l3enc)" : "FhG (fastenc or mp3enc)";
        return "FhG (ACM or producer pro)";
    }
    return "Xing (old)";
}

}  // namespace

int TailSum(const Mp3Result& result) {
    int sum = 0;
    for (uint8_t b : result.tailBytes) sum += b;
    return sum;
}

std::string EstimateEncoder(const Mp3Result& result) {
    const std::string_view tag(result.streamTag,
                               strnlen(result.streamTag, sizeof result.streamTag));
    if (tag == "FhG") return "FhG (fastenc)";
    if (Contains(tag, "Lame") || Contains(tag, "RCA") || Contains(tag, "Gogo")) {
        return std::string(tag);
    }
    return result.shortGranules > 0 ? WithShortBlocks(result) : WithoutShortBlocks(result);
}

std::string CompleteText(const std::string& encoder, const Mp3Result& result) {
    if (result.lastFrameWhole) return "yes";
    if (Contains(encoder, "Lame")) return "no";
    if (Contains(encoder, "FhG")) return "no";
    if (Contains(encoder, "Blade")) return "yes";
    return "maybe";
}

int GradeQuality(const std::string& encoder, const std::string& modeText, const Mp3Result& result,
                 bool monoQuality) {
    int group = 0;
    if (Contains(encoder, "FhG") || Contains(encoder, "Lame") || Contains(encoder, "RCA")) {
        group = 1;
    } else if (Contains(encoder, "Blade") || Contains(encoder, "dist") ||
               Contains(encoder, "QDesign (fast mode)") || Contains(encoder, "Shine") ||
               Contains(encoder, "Xing")) {
        group = -1;
    }
    double x = result.avgBitrate;
    if (monoQuality && modeText == "mono") x *= 1.85;
    if (modeText == "stereo") x *= 0.9;
    if (result.vbr) x *= 1.2;
    // A record never scanned has no layer and so no thresholds.
    if (result.layer < 1 || result.layer > 3) return 0;
    const BitrateRow& row = BitrateTableRow(result.lsf, result.layer);
    if (x > row[10 - group]) return 2;
    if (x > row[8 - group]) return 1;
    return 0;
}
