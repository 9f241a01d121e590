/*
 * Names an encoder from a scanned record, then judges the file's ending and quality with the help
 * of that name. A known mark in the stream settles the name; otherwise the presence of short
 * blocks picks one of two decision trees, whose tests run in order, the first match winning. Each
 * branch returns the name together with its French reason, so the two public functions cannot
 * disagree on the same record. CompleteText and GradeQuality search the encoder name for
 * substrings, so renaming a result here can change their answers.
 */
#include "engine/encoder_estimate.h"

#include <cstring>
#include <string_view>

#include "engine/mpeg_header.h"

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A name and, in words, the mark or the branch of the tree that gave it.
struct Estimate {
    std::string name;
    std::string why;
};

// Short blocks used: the encoders that switch windows.
Estimate WithShortBlocks(const Mp3Result& r) {
    const bool scfsi = r.scfsi != 0;
    const bool scalefacScale = r.scalefacScale > 0;
    const bool padding = r.padding != 0;
    const std::string blocks = "blocs courts, ";
    // scfsi is tested before everything else: with it set, padding, mode and variable bitrate are
    // not looked at.
    if (scfsi) {
        return scalefacScale ? Estimate{"Lame", blocks + "scfsi et scalefac_scale employés"}
                             : Estimate{"Lame (old) or m3e", blocks + "scfsi sans scalefac_scale"};
    }
    if (scalefacScale) {
        const std::string base = blocks + "scalefac_scale sans scfsi";
        // A cleared original bit settles it; with the bit set, the sum of the tail bytes decides
        // below.
        if (padding && r.original == 0) {
            return {"FhG (fastenc or mp3enc)", base + ", remplissage, bit « original » à 0"};
        }
        if (padding) {
            const std::string tail =
                base + ", remplissage, somme des octets de fin " + std::to_string(TailSum(r));
            // Ten bytes of at most 255 each: 0 means that all are zero and 2550 that all are 255.
            switch (TailSum(r)) {
                case 0:
                    return {"FhG (fastenc)", tail};
                case 2550:
                    return {"FhG (l3enc)", tail};
                case 160:
                    return {"FhG (fastenc)", tail};
                default:
                    return {"FhG (l3enc or fastenc)", tail};
            }
        }
        return r.vbr ? Estimate{"FhG (fastenc)", base + ", sans remplissage, débit variable"}
                     : Estimate{"FhG (ACM or producer pro)",
                                base + ", sans remplissage, débit constant"};
    }
    const std::string base = blocks + "ni scfsi ni scalefac_scale";
    // Must come before the variable-bitrate and Blade tests, which could also take such a file.
    if (r.mode == 1 && padding && r.original == 0 && r.copyright == 0) {
        return {"QDesign", base +
                               ", joint stereo, remplissage, bits « original » et "
                               "« copyright » à 0"};
    }
    if (r.vbr) return {"Lame (old)", base + ", débit variable"};
    if (r.mode == 2) {
        return padding ? Estimate{"Blade", base + ", double canal, remplissage"}
                       : Estimate{"dist10 encoder or other encoder",
                                  base + ", double canal, sans remplissage"};
    }
    // A partly read file with a well-used reservoir may still turn out otherwise.
    if (r.allFramesRead == 0 && r.maxReservoir >= 80) {
        return {"Unknown", base + ", lecture partielle et réservoir de " +
                               std::to_string(r.maxReservoir) + " octets"};
    }
    return padding ? Estimate{"Blade", base + ", remplissage"}
                   : Estimate{"dist10 encoder or other encoder", base + ", sans remplissage"};
}

Estimate WithoutShortBlocks(const Mp3Result& r) {
    const bool scfsi = r.scfsi != 0;
    const bool padding = r.padding != 0;
    const std::string blocks = "aucun bloc court, ";
    if (r.mode == 2) {
        return (scfsi || r.scalefacScale > 0)
                   ? Estimate{"Unknown", blocks + "double canal avec scfsi ou scalefac_scale"}
                   : Estimate{"Shine", blocks + "double canal sans scfsi ni scalefac_scale"};
    }
    // Frames outside joint stereo count under index 0, so 1 and 3 come from joint stereo frames
    // with the intensity bit set.
    if (r.modeExtCount[1] > 0 || r.modeExtCount[3] > 0) {
        return {"Xing (very old)", blocks + "trames en stéréo d'intensité"};
    }
    if (scfsi) return {"Xing (new)", blocks + "scfsi employé"};
    if (r.mode == 1) {
        const std::string base = blocks + "joint stereo";
        // Intensity frames have returned above, so with none under index 0 only mid/side ones,
        // index 2, can remain.
        if (r.modeExtCount[0] == 0) {
            return (padding && r.original == 0 && r.copyright == 0)
                       ? Estimate{"QDesign (fast mode)",
                                  base +
                                      " en mid/side partout, remplissage, bits « original » "
                                      "et « copyright » à 0"}
                       : Estimate{"Unknown", base + " en mid/side partout"};
        }
        if (padding) {
            return r.original == 1
                       ? Estimate{"FhG (l3enc)", base + ", remplissage, bit « original » à 1"}
                       : Estimate{"FhG (fastenc or mp3enc)",
                                  base + ", remplissage, bit « original » à 0"};
        }
        return {"FhG (ACM or producer pro)", base + ", sans remplissage"};
    }
    return {"Xing (old)", blocks + "ni joint stereo ni double canal, sans scfsi"};
}

Estimate Estimated(const Mp3Result& result) {
    // strnlen keeps the view inside the array even if no terminator is there.
    const std::string_view tag(result.streamTag,
                               strnlen(result.streamTag, sizeof result.streamTag));
    const std::string mark = "marque « " + std::string(tag) + " » trouvée dans le flux";
    // The whole tag must equal FhG, while the names below may stand anywhere in a longer one,
    // which is then returned in full.
    if (tag == "FhG") return {"FhG (fastenc)", "en-tête VBRI (FhG) trouvé dans le flux"};
    if (Contains(tag, "Lame") || Contains(tag, "RCA") || Contains(tag, "Gogo")) {
        return {std::string(tag), mark};
    }
    // Mixed granules are counted apart and do not select the short-block tree.
    Estimate e = result.shortGranules > 0 ? WithShortBlocks(result) : WithoutShortBlocks(result);
    e.why = (tag.empty() ? "aucune marque d'encodeur ; " : mark + " sans nom connu ; ") + e.why;
    return e;
}

}  // namespace

int TailSum(const Mp3Result& result) {
    int sum = 0;
    for (uint8_t b : result.tailBytes) sum += b;
    return sum;
}

std::string EstimateEncoder(const Mp3Result& result) { return Estimated(result).name; }

std::string EncoderEvidence(const Mp3Result& result) { return Estimated(result).why; }

std::string CompleteText(const std::string& encoder, const Mp3Result& result) {
    if (result.lastFrameWhole) return "yes";
    // From here on the last frame was not found whole, and the encoder name alone decides.
    if (Contains(encoder, "Lame")) return "no";
    if (Contains(encoder, "FhG")) return "no";
    if (Contains(encoder, "Blade")) return "yes";
    return "maybe";
}

int GradeQuality(const std::string& encoder, const std::string& modeText, const Mp3Result& result,
                 bool monoQuality) {
    // The group moves both thresholds along the bitrate row: 1 lowers them by one step, -1 raises
    // them by one, 0 leaves them at entries 10 and 8.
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
    // In MPEG-1 Layer III, a joint stereo file from Lame at a constant 128 kbit/s is over row[7] =
    // 96 but not over row[9] = 128, so fair; with a variable rate x is 153.6, so good. For Blade
    // the thresholds are 192 and 128, and the constant one is bad.
    const BitrateRow& row = BitrateTableRow(result.lsf, result.layer);
    if (x > row[10 - group]) return 2;
    if (x > row[8 - group]) return 1;
    return 0;
}
