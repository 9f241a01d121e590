// The reference corpus: real files from public test suites, with what independent tools
// (mpg123, ffprobe, mediainfo) say about them in manifest.tsv. Every difference must follow
// from one of the scanner's rules; the few that need a word of their own are listed below.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/scan_error.h"
#include "engine/scan_file.h"
#include "tests/support/tsv.h"

namespace {

const std::string kCorpus = TAVLERO_CORPUS_DIR;

// Files whose difference needs its own explanation.
const std::map<std::string, std::string> kExplained = {
    {"gen/special/concat-mpeg1-then-mpeg2.mp3",
     "sample rate: the reference follows a change of rate, so the record holds the last one"},
    {"real/minimp3/l3-nonstandard-he_44_48khz.bit",
     "sample rate and frames: the rate changes mid-stream; each change is one rejected frame"},
    {"real/tinytag/empty_frame.mp3",
     "a false chain in the middle passes the MP3 test; the search from the start finds "
     "none (two frames only): the scan fails"},
    {"real/music-metadata/outofbounds.mp3",
     "a resync that finds no chain of four frames ends the walk before the last frames"},
};

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first word behind a leading ID3v2 tag that has the sync bits and a layer.
uint32_t FirstHeaderWord(const Bytes& d) {
    size_t i = 0;
    if (d.size() > 10 && std::memcmp(d.data(), "ID3", 3) == 0) {
        i = 10 + ((size_t(d[6] & 0x7F) << 21) | (size_t(d[7] & 0x7F) << 14) |
                  (size_t(d[8] & 0x7F) << 7) | (d[9] & 0x7F));
    }
    for (; i + 4 <= d.size(); ++i) {
        const uint32_t w = (uint32_t(d[i]) << 24) | (uint32_t(d[i + 1]) << 16) |
                           (uint32_t(d[i + 2]) << 8) | d[i + 3];
        if ((w >> 21) == 0x7FF && ((w >> 17) & 3) != 0) return w;
    }
    return 0;
}

int ToInt(const std::string& s, int fallback = -1) {
    if (s.empty()) return fallback;
    try {
        return std::stoi(s);
    } catch (...) {
        return fallback;
    }
}

struct Outcome {
    ScanOutcome outcome = ScanOutcome::NotMp3;
    std::string error;
    Mp3Result r{};
};

Outcome Scan(const std::string& path) {
    Outcome o;
    Mp3Texts t;
    try {
        o.outcome = ScanFile(path, 0, true, false, nullptr, o.r, t);
    } catch (const Mp3Error& e) {
        o.error = e.what();
    }
    return o;
}

// Why a file may be refused (not MP3, or the scan fails), or an empty text when it may not.
std::string WhyNotScanned(const TsvRow& m, const Bytes& data) {
    const int decoded = ToInt(m.at("frames_mpg123"), 0);
    const uint32_t w = FirstHeaderWord(data);
    const int layerBits = int((w >> 17) & 3);
    const bool lsf = ((w >> 19) & 1) == 0;
    if (decoded == 0 && m.at("layer").empty()) return "no MPEG audio in it";
    if (decoded == 0) return "no frame decodes";
    if (w != 0 && ((w >> 12) & 15) == 0) return "free format is not supported";
    if (layerBits == 3) return "Layer I frames measured with the Layer III rule do not chain";
    if (layerBits == 2 && lsf)
        return "MPEG-2 Layer II frames measured with the Layer III rule do not chain";
    if (decoded <= 11) return "too few frames: no chain of four with room after it from the middle";
    return "";
}

TEST(Corpus, AgreesWithTheManifest) {
    const std::vector<TsvRow> rows = ReadTsv(kCorpus + "/manifest.tsv");
    ASSERT_GT(rows.size(), 300u) << "corpus missing at " << kCorpus;
    int scanned = 0;
    for (const TsvRow& m : rows) {
        const std::string& name = m.at("path");
        SCOPED_TRACE(name);
        const std::string path = kCorpus + "/" + name;
        const Bytes data = ReadFile(path);
        const Outcome o = Scan(path);
        const auto explained = kExplained.find(name);
        const bool listed = explained != kExplained.end();

        if (o.outcome != ScanOutcome::Scanned) {
            const std::string why = WhyNotScanned(m, data);
            EXPECT_TRUE(!why.empty() || listed)
                << "refused (" << (o.error.empty() ? "not MP3" : o.error) << ") although "
                << m.at("frames_mpg123") << " frames decode";
            if (!o.error.empty()) {
                EXPECT_EQ(o.error, kNoHeaderText);
            }
            continue;
        }
        ++scanned;
        const Mp3Result& r = o.r;
        const int layer = ToInt(m.at("layer"));
        if (layer > 0) {
            EXPECT_EQ(r.layer, layer);
        }
        const std::string& version = m.at("mpeg_version");
        if (!version.empty()) {
            EXPECT_EQ(r.lsf, version == "1" ? 0 : 1) << "version " << version;
        }
        const int rate = ToInt(m.at("sample_rate"));
        if (rate > 0 && !listed) {
            EXPECT_EQ(r.sampleRate, rate);
        }
        if (version == "2.5" && !listed) {
            EXPECT_LE(r.sampleRate, 12000);
        }

        // The first frame is not counted; a Xing/Info frame is not audio to the decoders.
        const int decoded = ToInt(m.at("frames_mpg123"));
        if (decoded < 0 || layer == 1 || listed) continue;  // Layer I: see WhyNotScanned
        const bool info = m.at("has_xing_or_info") == "Xing" || m.at("has_xing_or_info") == "Info";
        const int expected = decoded - (info ? 0 : 1);
        const bool plain = r.frames == expected;
        // Rejected frames are counted: each sync error is one frame more.
        const bool rejected = r.syncErrors > 0 && r.frames == expected + r.syncErrors;
        // A last frame cut short is counted, the decoders drop it.
        const bool cut = r.lastFrameWhole == 0 &&
                         (r.frames == expected + 1 || r.frames == expected + 1 + r.syncErrors);
        EXPECT_TRUE(plain || rejected || cut)
            << "frames " << r.frames << ", decoders " << decoded << (info ? " (+Info)" : "")
            << ", sync errors " << r.syncErrors << ", last frame whole " << r.lastFrameWhole;
    }
    EXPECT_GT(scanned, 200);
}

}  // namespace
