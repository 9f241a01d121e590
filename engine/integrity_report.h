#pragma once
// What a scan can say about a file's integrity beyond its statistics: the LAME/Info tag in
// full, the checksums it carries and the frames' own CRCs, figures counted exactly, and the
// problems found, each with its severity. Kept beside Mp3Result, which stays a fixed record:
// these hold texts and lists of any length.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The LAME extension of a Xing/Info header, every field as stored, decoded where a field has
// a meaning of its own. Offsets and layouts: ../shared/formats/lame-tag.md.
struct LameTag {
    std::string version;  // the 9 bytes as written, trailing zero bytes dropped ("LAME3.100")
    int revision = 0;     // high nibble of byte 9
    int vbrMethod = 0;    // low nibble of byte 9: 0 unknown, 1 CBR, 2 ABR, 3-6 VBR, 8 CBR 2-pass, 9
    int lowpassHz = 0;    // 0 unknown
    std::optional<double> peak;  // 1.0 = full scale; none when stored as 0
    struct Gain {
        int name = 0;        // 0 not set, 1 radio (track), 2 audiophile (album)
        int originator = 0;  // 0 not set, 1 artist, 2 user, 3 automatic, 4 RMS average
        double db = 0;       // signed, 0.1 dB steps
    };
    std::optional<Gain> trackGain;  // none when the name code is 0
    std::optional<Gain> albumGain;
    int athType = 0;         // bits 0-3 of byte 19
    int athFlags = 0;        // byte 19 >> 4: 1 nspsytune, 2 nssafejoint, 4 nogap next, 8 nogap prev
    int abrBitrate = 0;      // kbit/s: ABR target, CBR bitrate, VBR minimum; 255 = 255 or more
    int encoderDelay = 0;    // samples
    int encoderPadding = 0;  // samples
    int noiseShaping = 0;    // bits 0-1 of byte 24
    int stereoMode = 0;      // bits 2-4: 0 mono, 1 stereo, 2 dual, 3 joint, 4 forced MS, 5 auto, 6
                             // intensity, 7 undefined
    bool unwise = false;     // bit 5
    int sourceRate = 0;      // bits 6-7: 0 <= 32 kHz, 1 44.1 kHz, 2 48 kHz, 3 > 48 kHz
    double mp3GainDb = 0;    // signed, 1.5 dB steps
    int surround = 0;        // bits 13-11 of bytes 26-27
    int presetCode = 0;      // bits 10-0 of bytes 26-27
    std::string preset;      // "V0".."V9", "ABR 128", "standard", ...; "" for 0 (unknown)
    std::uint32_t musicLength = 0;  // bytes from the Info frame's start to the last audio byte
    std::uint16_t musicCrc = 0;
    std::uint16_t tagCrc = 0;

    // The tag CRC: checked by lame's span, then by the other writers' 190-byte rule.
    enum class TagCrcRule { Lame, FFmpeg, None };
    TagCrcRule tagCrcRule = TagCrcRule::None;  // the rule it passed by; None: mismatch
    bool tagCrcOk() const { return tagCrcRule != TagCrcRule::None; }
};

// The music CRC's verdict; only reached when every frame of the file was read.
enum class MusicCrcState {
    NotChecked,   // "not checked (partial read)"
    Intact,       // "intact"
    Truncated,    // "truncated: N bytes missing (about T s)"
    BytesAdded,   // "N bytes added"
    Changed,      // "changed after encoding (same length)"
    NeverFilled,  // "tag never filled"
};

struct ExactFigures {
    std::int64_t audioFrames = 0;  // every audio frame, the first too unless it holds a VBR header
    double durationMs = 0;         // summed frame by frame, each at its own sample rate
    std::optional<std::int64_t> gaplessSamples;  // frames x samples - delay - padding
    std::optional<double> gaplessDurationMs;
    double bitrateKbps = 0;  // audio bytes x 8 / exact duration
};

struct FrameCrcFigures {
    std::int64_t protectedFrames = 0;  // frames with the protection bit set, checked
    std::int64_t errors = 0;
    std::vector<std::int64_t> firstErrorOffsets;  // file offsets of the first few bad frames
};

enum class ProblemSeverity { Info = 0, Warning = 1, Error = 2 };

struct Problem {
    std::string kind;  // a fixed name for scripts: "syncErrors", "musicCrc", "tagCrc", ...
    ProblemSeverity severity = ProblemSeverity::Info;
    std::string text;          // French, for the list and the details window
    std::int64_t offset = -1;  // byte offset in the file; -1 where there is none
};

struct IntegrityReport {
    std::optional<LameTag> lameTag;
    MusicCrcState musicCrc = MusicCrcState::NotChecked;
    std::string musicCrcVerdict;  // the verdict's text, as listed beside MusicCrcState
    ExactFigures exact;
    FrameCrcFigures frameCrc;
    std::vector<std::int64_t> firstSyncErrorOffsets;  // where the walk lost the stream
    std::vector<Problem> problems;                    // most severe first, then by offset
    std::string evidence;  // which mark or which branch of the estimate gave the encoder's name
    // The highest frequency the side information says is coded (engine/coded_bandwidth.h),
    // none without a long-block granule, and the granules it rests on.
    std::optional<double> codedBandwidthHz;
    std::int64_t codedBandwidthGranules = 0;

    // The most severe problem, or none.
    const Problem* WorstProblem() const { return problems.empty() ? nullptr : &problems.front(); }
};
