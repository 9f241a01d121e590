// Every Xing/Info tag of the reference corpus read by our reader and by two independent ones
// (mp3guessenc -v and eyeD3's lameinfo plugin, run by peer_lame_readings.sh): each field they
// both show must agree, except where a peer is known to be wrong; those cases are named below
// and the peer must then say what its own rule gives.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/big_endian.h"
#include "engine/crc16.h"
#include "engine/lame_tag.h"
#include "engine/mp3_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Fields = std::map<std::string, std::string>;

const std::string kCorpus = TAVLERO_CORPUS_DIR;
const std::string kPeers = std::string(TAVLERO_TEST_DATA_DIR) + "/peers";

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// "Key : value" lines; the key as printed, trimmed.
Fields ReadFields(const std::string& path) {
    Fields fields;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(" : ");
        if (colon == std::string::npos) continue;
        fields.emplace(Trim(line.substr(0, colon)), Trim(line.substr(colon + 3)));
    }
    return fields;
}

struct FirstFrame {
    Bytes bytes;  // as much of the frame as the file holds
    MpegHeader header;
};

std::optional<FirstFrame> ReadFirstFrame(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CMp3File f;
    if (!f.OpenMemory(file.data(), file.size())) return std::nullopt;
    // A second ID3v2 tag may follow the first (a cover picture can hold a false chain).
    size_t start = size_t(f.AudioStart());
    while (start + 10 <= file.size() &&
           std::equal(file.begin() + long(start), file.begin() + long(start) + 3, "ID3")) {
        start += 10 + ((size_t(file[start + 6]) << 21) | (size_t(file[start + 7]) << 14) |
                       (size_t(file[start + 8]) << 7) | file[start + 9]);
    }
    if (start >= file.size()) return std::nullopt;
    // The search answers with the distance from where it starts and stops on the frame. A
    // file of one or two frames holds no chain: its first valid header word is taken.
    f.Seek(int64_t(start));
    int64_t at = -1;
    if (f.FindSync(CMp3File::kSyncChain) >= 0) {
        at = f.Tell();
    } else {
        for (size_t i = start; i + 4 <= file.size() && at < 0; ++i) {
            if (IsValidHeaderWord(BigEndian32(file.data() + i))) at = int64_t(i);
        }
    }
    if (at < 0) return std::nullopt;
    f.Seek(at);
    FirstFrame frame;
    const int length = DecodeHeader(f.ReadHeaderWord(), frame.header);
    const size_t end = std::min(file.size(), size_t(at) + size_t(length));
    frame.bytes.assign(file.begin() + at, file.begin() + long(end));
    return frame;
}

// Known wrong: eyeD3 looks for "LAME" anywhere in the first frame's neighbourhood, so where
// FFmpeg's own tag ("Lavc...") is followed by a lame mark further on, it reads its fields from
// there: every field but the version is then garbage.
const std::map<std::string, std::string> kEyed3Misreads = {
    {"real/music-metadata/mp3/issue-554.mp3", "a \"LAME\" mark in the audio after a Lavc tag"},
    {"real/node-mp3-header/mp3-cbr-stereo-8000khz-128kbps.mp3",
     "a \"LAME\" mark in the next frame after a Lavc tag"},
    // The same search finds the extension of a tag whose flags were zeroed (a damaged test
    // vector): we follow the flags, which put the extension right after the flags word,
    // where the version bytes are zeros, so we read no tag.
    {"real/minimp3/l3-nonstandard-vbrtag-noframes.bit", "flags zeroed, fields left in place"},
};

std::string Hex(uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

std::string YesNo(bool v) { return v ? "yes" : "no"; }

// What each peer prints for a field of our tag, by its own rules. A field a peer shows but
// that is missing here is not compared.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Kbps(int kbps) {
    if (kbps == 0) return "unknown";
    return std::to_string(kbps) + (kbps == 255 ? " kbps or higher" : " kbps");
}

Fields GuessencView(const LameTag& t, const XingFields& x, const MpegHeader& h) {
    static const char* const kModes[] = {"mono",         "simple LR stereo", "dual channel",
                                         "joint stereo", "forced MS stereo", "auto",
                                         "intensity",    "undefined"};
    static const char* const kRates[] = {"32 kHz or below", "44.1 kHz", "48 kHz",
                                         "higher than 48 kHz"};
    Fields f;
    f["Lame short string"] = Trim(t.version);
    f["Tag revision"] = std::to_string(t.revision);
    f["Lowpass value"] = t.lowpassHz == 0 ? "unknown" : std::to_string(t.lowpassHz);
    f["nspsytune"] = YesNo(t.athFlags & 1);
    f["nssafejoint"] = YesNo(t.athFlags & 2);
    f["nogap continuation"] = YesNo(t.athFlags & 4);
    f["nogap continued"] = YesNo(t.athFlags & 8);
    f["ATH type"] = std::to_string(t.athType);
    f["Encoder delay (start)"] = std::to_string(t.encoderDelay) + " samples";
    f["Encoder padding (end)"] = std::to_string(t.encoderPadding) + " samples";
    f["Encoding mode"] = kModes[t.stereoMode];
    f["Unwise settings"] = t.unwise ? "used" : "not used";
    f["Source frequency"] = kRates[t.sourceRate];
    f["Originally encoded"] = std::to_string(t.musicLength) + " bytes";
    if (x.frames) {
        f["Number of frames"] = std::to_string(*x.frames);
        const int64_t samples =
            int64_t(*x.frames) * (h.id == 1 ? 1152 : 576) - t.encoderDelay - t.encoderPadding;
        // Known wrong: mp3guessenc prints a negative length (delay and padding longer than
        // the frames, a short file) as an unsigned 32-bit number.
        f["[ Length of original audio"] = std::to_string(uint32_t(samples)) + " samples ]";
    }
    static const char* const kMethods[] = {
        "unknown", "CBR", "ABR", "VBR method old/rh", "VBR method mtrh", "VBR method mt"};
    if (t.vbrMethod == 0) {
        f["Bitrate strategy"] = "unknown";
    } else if (t.vbrMethod < 6) {
        f["Bitrate strategy"] = std::string(kMethods[t.vbrMethod]) + ", " +
                                (t.vbrMethod >= 3 ? "min " : "") + Kbps(t.abrBitrate);
    }
    if (t.presetCode == 0) {
        f["Preset"] = "No preset.";
    } else if (t.presetCode >= 8 && t.presetCode <= 320) {
        f["Preset"] = Kbps(t.presetCode);
    } else if (t.preset.starts_with("V")) {
        f["Preset"] = t.preset + " / VBR_" + std::to_string(t.presetCode - 400);
    }
    // Known wrong: mp3guessenc checks only lame's span, so a valid tag written by FFmpeg's
    // layout (its mono and MPEG-2 files) reads "failed".
    f["Tag verification"] = t.tagCrcRule == LameTag::TagCrcRule::Lame ? "passed" : "failed";
    return f;
}

Fields Eyed3View(const LameTag& t, const Bytes& frame, const MpegHeader& h) {
    static const char* const kModes[] = {"Mono",  "Stereo", "Dual",      "Joint",
                                         "Force", "Auto",   "Intensity", "Undefined"};
    static const char* const kRates[] = {"<= 32 kHz", "44.1 kHz", "48 kHz", "> 48 kHz"};
    Fields f;
    f["Encoder Version"] = Trim(t.version);
    f["LAME Tag Revision"] = std::to_string(t.revision);
    f["Lowpass Filter"] = std::to_string(t.lowpassHz);
    f["ATH Type"] = std::to_string(t.athType);
    f["Encoder Delay"] = std::to_string(t.encoderDelay) + " samples";
    f["Encoder Padding"] = std::to_string(t.encoderPadding) + " samples";
    f["Noise Shaping"] = std::to_string(t.noiseShaping);
    f["Stereo Mode"] = kModes[t.stereoMode];
    f["Unwise Settings"] = t.unwise ? "True" : "False";
    f["Sample Frequency"] = kRates[t.sourceRate];
    char gain[48];
    std::snprintf(gain, sizeof gain, "%d (%+.1f dB)", int(std::lround(t.mp3GainDb / 1.5)),
                  t.mp3GainDb);
    f["MP3 Gain"] = gain;
    f["Music CRC-16"] = Hex(t.musicCrc);
    static const char* const kMethods[] = {"Unknown",
                                           "Constant Bitrate",
                                           "Average Bitrate",
                                           "Variable Bitrate method1 (old/rh)",
                                           "Variable Bitrate method2 (mtrh)",
                                           "Variable Bitrate method3 (mt)"};
    if (t.vbrMethod < 6) f["VBR Method"] = kMethods[t.vbrMethod];
    const char* bitrateKey = t.vbrMethod == 1   ? "Bitrate (Constant)"
                             : t.vbrMethod == 2 ? "Bitrate (Target)"
                                                : "Bitrate (Minimum)";
    // For a CBR tag holding 255 ("255 or more") eyeD3 shows the frame's own bitrate.
    const bool cbrOver255 = t.vbrMethod == 1 && t.abrBitrate == 255;
    f[bitrateKey] = std::to_string(
        cbrOver255 ? BitrateKbps(h.id == 1 ? 0 : 1, h.layer, h.bitrateIndex) : t.abrBitrate);
    f["Preset"] = t.preset.empty() ? "Unknown" : t.preset;
    static const char* const kSurround[] = {"None", "DPL encoding", "DPL2 encoding",
                                            "Ambisonic encoding"};
    f["Surround Info"] = t.surround < 4 ? kSurround[t.surround] : std::to_string(t.surround);
    std::string flags;
    if (t.athFlags & 1) flags += " --nspsytune";
    if (t.athFlags & 2) flags += " --nssafejoint";
    if (t.athFlags & 12) flags += " --nogap";
    f["Encoding Flags"] = Trim(flags);
    static const char* const kOriginators[] = {"Unknown", "Set by artist", "Set by user",
                                               "Set automatically", "Set by simple RMS average"};
    for (const std::optional<LameTag::Gain>& gain : {t.trackGain, t.albumGain}) {
        if (!gain || gain->name > 2 || gain->originator > 4) continue;
        // eyeD3 lowers the gain of tags older than LAME 3.100 by 6 dB, a correction of its
        // own; we show the value stored. Its text prints the sum as Python does, so the
        // number is compared within rounding.
        const double shown = gain->db - (t.version == "LAME3.100" ? 0 : 6);
        f[gain->name == 1 ? "Radio Replay Gain" : "Audiofile Replay Gain"] =
            Format("%.1f dB", shown) + " (" + kOriginators[gain->originator] + ")";
    }
    if (t.peak) {
        f["Peak Amplitude"] =
            Format("%.8f", *t.peak) + Format(" (%+.1f dB)", 20 * std::log10(*t.peak));
    }
    f["Music Length"] = t.musicLength < 1024 ? Format("%.2f Bytes", t.musicLength)
                        : t.musicLength < 1024 * 1024
                            ? Format("%.2f KB", t.musicLength / 1024.0)
                            : Format("%.2f MB", t.musicLength / 1048576.0);
    // Known wrong: eyeD3 hashes the first 190 bytes and takes the stored CRC from bytes
    // 190-191, where only MPEG-1 stereo frames keep it; in mono and MPEG-2 frames it shows
    // what lies there (zeros in lame's frames) and fails valid tags.
    f["LAME Tag CRC-16"] = Hex(uint16_t((frame.size() > 190 ? frame[190] << 8 : 0) |
                                        (frame.size() > 191 ? frame[191] : 0)));
    return f;
}

TEST(LameTagPeers, EveryCorpusTagReadsAsThePeersReadIt) {
    std::ifstream list(kPeers + "/files.tsv");
    ASSERT_TRUE(list) << kPeers;
    std::string line;
    int tags = 0;
    int compared = 0;
    while (std::getline(list, line)) {
        const size_t tab = line.find('\t');
        const std::string n = line.substr(0, tab);
        const std::string name = line.substr(tab + 1);
        const Fields guess = ReadFields(kPeers + "/" + n + ".guess");
        const Fields eyed3 = ReadFields(kPeers + "/" + n + ".eyed3");
        const std::optional<FirstFrame> frame = ReadFirstFrame(kCorpus + "/" + name);
        std::optional<LameTag> tag;
        if (frame) tag = ReadLameTag(frame->bytes, frame->header);

        // mp3guessenc gives up on files whose bytes around the audio it cannot place (APE
        // and Lyrics3 tags, tags at the end): it then has no reading to compare.
        const auto lameTag = guess.find("Lame tag");
        const bool guessRead = guess.count("Number of frames") > 0;
        const bool guessHasTag = lameTag != guess.end() && lameTag->second == "yes";
        if (guessRead) {
            EXPECT_EQ(tag.has_value(), guessHasTag) << name << ": mp3guessenc";
        }
        // eyeD3 takes only a tag whose version starts with "LAME".
        const bool eyed3HasTag = eyed3.count("Encoder Version") > 0;
        if (!kEyed3Misreads.count(name)) {
            EXPECT_EQ(tag && tag->version.starts_with("LAME"), eyed3HasTag) << name << ": eyeD3";
        }
        if (!tag) continue;
        ++tags;
        auto compare = [&](const char* peer, const Fields& theirs, const Fields& ours) {
            for (const auto& [key, value] : ours) {
                const auto it = theirs.find(key);
                if (it == theirs.end()) continue;
                ++compared;
                if (key.ends_with("Replay Gain")) {
                    // "0.7999999999999998 dB (Set automatically)" against "0.8 dB (...)".
                    const size_t open = value.find(" dB ");
                    EXPECT_NEAR(std::stod(value), std::stod(it->second), 1e-6)
                        << name << ": " << key;
                    EXPECT_EQ(value.substr(open), it->second.substr(it->second.find(" dB ")))
                        << name << ": " << peer << " " << key;
                    continue;
                }
                EXPECT_EQ(value, it->second) << name << ": " << peer << " " << key;
            }
        };
        const std::optional<XingFields> xing = ReadXingFields(frame->bytes, frame->header);
        if (guessHasTag) compare("mp3guessenc", guess, GuessencView(*tag, *xing, frame->header));
        if (!kEyed3Misreads.count(name))
            compare("eyeD3", eyed3, Eyed3View(*tag, frame->bytes, frame->header));
    }
    EXPECT_GT(tags, 100);
    std::cout << tags << " tags, " << compared << " fields compared\n";
}

}  // namespace
