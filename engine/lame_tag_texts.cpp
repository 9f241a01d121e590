// The texts of the LAME tag's coded fields and the music CRC's verdict.

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/lame_tag.h"

namespace {

// N is taken from the table, so a table can grow without a change here. An empty entry marks a
// gap: VBR method 7 gives "reserved (7)", as a code outside the table does.
template <size_t N>
std::string Pick(const char* const (&texts)[N], int code) {
    if (code >= 0 && size_t(code) < N && texts[code][0] != '\0') return texts[code];
    return "reserved (" + std::to_string(code) + ")";
}

}  // namespace

std::string PresetText(int code, int vbrMethod) {
    static const char* const kNamed[] = {"r3mix",         "standard",     "extreme", "insane",
                                         "standard fast", "extreme fast", "medium",  "medium fast"};
    if (code == 0) return "";
    if (code >= 8 && code <= 320) {
        // Only methods 1 and 8 turn a bitrate code into "CBR"; any other, the unknown 0 included,
        // gives "ABR".
        const bool cbr = vbrMethod == 1 || vbrMethod == 8;
        return (cbr ? "CBR " : "ABR ") + std::to_string(code);
    }
    // The codes run backwards in tens: 500 is V0, 460 is V4 and 410 is V9. One in between, such as
    // 465, falls through to "preset 465".
    if (code >= 410 && code <= 500 && code % 10 == 0)
        return "V" + std::to_string((500 - code) / 10);
    if (code >= 1000 && code <= 1007) return kNamed[code - 1000];
    return "preset " + std::to_string(code);
}

std::string VbrMethodText(int method) {
    static const char* const kTexts[] = {"unknown",        "CBR",           "ABR", "VBR (rh)",
                                         "VBR (mtrh)",     "VBR (mt)",      "VBR", "",
                                         "CBR (two-pass)", "ABR (two-pass)"};
    return Pick(kTexts, method);
}

std::string StereoModeText(int mode) {
    static const char* const kTexts[] = {"mono",         "stereo",          "dual channel",
                                         "joint stereo", "forced mid/side", "auto",
                                         "intensity",    "undefined"};
    return Pick(kTexts, mode);
}

std::string SourceRateText(int code) {
    static const char* const kTexts[] = {"32 kHz or less", "44.1 kHz", "48 kHz", "over 48 kHz"};
    return Pick(kTexts, code);
}

std::string GainNameText(int name) {
    static const char* const kTexts[] = {"not set", "radio", "audiophile"};
    return Pick(kTexts, name);
}

std::string GainOriginatorText(int code) {
    static const char* const kTexts[] = {"not set", "artist", "user", "automatic", "RMS average"};
    return Pick(kTexts, code);
}

std::string AthFlagsText(int athFlags) {
    static const char* const kFlags[] = {"nspsytune", "nssafejoint", "nogap: next continues",
                                         "nogap: continued from previous"};
    std::string text;
    // Several flags may be set at once: 5 gives "nspsytune, nogap: next continues". Bits above the
    // fourth are ignored.
    for (int bit = 0; bit < 4; ++bit) {
        if (!(athFlags & (1 << bit))) continue;
        if (!text.empty()) text += ", ";
        text += kFlags[bit];
    }
    return text;
}

std::string TagCrcText(const LameTag& tag) {
    switch (tag.tagCrcRule) {
        case LameTag::TagCrcRule::Lame:
            return "OK";
        case LameTag::TagCrcRule::FFmpeg:
            return "OK (FFmpeg layout)";
        case LameTag::TagCrcRule::None:
            break;
    }
    return "mismatch";
}

int64_t MusicCrcSpan(const LameTag& tag, int64_t infoFrameLength, int64_t streamBytes) {
    const int64_t end = std::min<int64_t>(tag.musicLength, streamBytes);
    // Both lengths count from the tag frame's first byte, while the CRC starts after that frame.
    // With 50,000 stored and a tag frame of 417, a longer stream gives 49,583 bytes and one of
    // 40,000 gives 39,583. A stored length below the tag frame's gives 0.
    return std::max<int64_t>(0, end - infoFrameLength);
}

MusicCrcVerdict JudgeMusicCrc(const LameTag& tag, const MusicCrcInput& input) {
    // Tested first, because the stream length of a partial walk would look like a truncation.
    if (!input.everyFrameRead) return {MusicCrcState::NotChecked, "not checked (partial read)"};
    // Written before the audio was known and never filled in afterwards.
    if (tag.musicCrc == 0 && int64_t(tag.musicLength) <= input.infoFrameLength) {
        // Decided before the lengths are compared, as a stored length of 0 would otherwise be told
        // as bytes added.
        return {MusicCrcState::NeverFilled, "tag never filled"};
    }
    const int64_t stored = tag.musicLength;
    if (input.streamBytes < stored) {
        const int64_t missing = stored - input.streamBytes;
        std::string text = "truncated: " + std::to_string(missing) + " bytes missing";
        // 32,000 missing bytes at 16,000 a second read as "about 2.0 s"; without an average the
        // time is left out.
        if (input.bytesPerSecond > 0) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, " (about %.1f s)",
                          double(missing) / input.bytesPerSecond);
            text += seconds;
        }
        return {MusicCrcState::Truncated, text};
    }
    // Length outranks the CRC: a longer stream is reported even when the bytes up to the stored
    // length still match.
    if (input.streamBytes > stored) {
        return {MusicCrcState::BytesAdded,
                std::to_string(input.streamBytes - stored) + " bytes added"};
    }
    // Only equal lengths get here, so the CRC was taken over the whole range the tag describes and
    // a difference means bytes changed in place.
    if (input.computedCrc == tag.musicCrc) return {MusicCrcState::Intact, "intact"};
    return {MusicCrcState::Changed, "changed after encoding (same length)"};
}
