// The words that say which mark or which branch of the estimate gave the encoder's name.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "engine/encoder_estimate.h"

namespace {

// Lame, RCA and Gogo marks are quoted in the sentence as they stand in the record, whereas the
// exact tag "FhG" is worded as a VBRI header.
TEST(EncoderEvidence, NamesTheMarkFound) {
    struct Case {
        const char* tag;
        const char* evidence;
    };
    const Case cases[] = {
        {"Lame 3.100", "marque « Lame 3.100 » trouvée dans le flux"},
        {"RCA 12345", "marque « RCA 12345 » trouvée dans le flux"},
        {"Gogo (3.0 or later)", "marque « Gogo (3.0 or later) » trouvée dans le flux"},
        {"FhG", "en-tête VBRI (FhG) trouvé dans le flux"},
    };
    for (const Case& c : cases) {
        Mp3Result r{};
        std::strncpy(r.streamTag, c.tag, sizeof r.streamTag - 1);
        EXPECT_EQ(EncoderEvidence(r), c.evidence);
    }
}

// The text names what the branch looked at, so the tail sum, 10 * 255 = 2550, appears in the first
// record, where padding and the original bit lead to it, and not in the second.
TEST(EncoderEvidence, SaysWhatTheTreeLookedAt) {
    Mp3Result r{};
    r.shortGranules = 4;
    r.scalefacScale = 2;
    r.padding = 1;
    r.original = 1;
    std::memset(r.tailBytes, 255, sizeof r.tailBytes);
    EXPECT_EQ(EstimateEncoder(r), "FhG (l3enc)");
    EXPECT_EQ(EncoderEvidence(r),
              "aucune marque d'encodeur ; blocs courts, scalefac_scale sans scfsi, remplissage, "
              "somme des octets de fin 2550");
    // Leaving allFramesRead at zero is what makes this a partial read. The mode stays plain
    // stereo, so the joint stereo and dual channel rules are passed over and the reservoir of 120,
    // above the limit of 80, gives "Unknown".
    Mp3Result partly{};
    partly.shortGranules = 4;
    partly.maxReservoir = 120;
    EXPECT_EQ(EstimateEncoder(partly), "Unknown");
    EXPECT_EQ(EncoderEvidence(partly),
              "aucune marque d'encodeur ; blocs courts, ni scfsi ni scalefac_scale, lecture "
              "partielle et réservoir de 120 octets");
}

// Over every combination of the statistics the tree reads, one text never stands for two
// names: the evidence tells the branch, so it tells the answer.
TEST(EncoderEvidence, EachTextBelongsToOneName) {
    // Collects the names seen under each text; a set with two names means two branches share the
    // same words.
    std::map<std::string, std::set<std::string>> namesByEvidence;
    std::set<std::string> names;
    const int extents[][4] = {{10, 0, 10, 0}, {0, 0, 10, 0}, {5, 2, 0, 0}, {5, 0, 0, 1}};
    // Each of the nine bits switches one statistic, so the loops build 512 * 4 * 4 * 4 = 32768
    // records.
    for (int bits = 0; bits < (1 << 9); ++bits) {
        for (int mode = 0; mode < 4; ++mode) {
            for (const auto& ext : extents) {
                for (int tail : {0, 16, 255, 3}) {
                    Mp3Result r{};
                    r.shortGranules = (bits & 1) ? 3 : 0;
                    r.scfsi = (bits >> 1) & 1;
                    r.scalefacScale = (bits >> 2) & 1;
                    r.padding = (bits >> 3) & 1;
                    r.original = (bits >> 4) & 1;
                    r.copyright = (bits >> 5) & 1;
                    r.vbr = (bits >> 6) & 1;
                    r.allFramesRead = (bits >> 7) & 1;
                    // The two sizes lie on either side of the limit of 80, so a partial read is
                    // tried both ways.
                    r.maxReservoir = (bits >> 8) & 1 ? 200 : 10;
                    r.mode = mode;
                    std::memcpy(r.modeExtCount, ext, sizeof r.modeExtCount);
                    std::memset(r.tailBytes, tail, sizeof r.tailBytes);
                    const std::string name = EstimateEncoder(r);
                    names.insert(name);
                    namesByEvidence[EncoderEvidence(r)].insert(name);
                }
            }
        }
    }
    for (const auto& [evidence, of] : namesByEvidence) {
        EXPECT_EQ(of.size(), 1u) << evidence;
        EXPECT_FALSE(evidence.empty());
    }
    // Several branches may give the same name with different words, so there can be more texts
    // than names but not fewer.
    EXPECT_GE(namesByEvidence.size(), names.size());
}

}  // namespace
