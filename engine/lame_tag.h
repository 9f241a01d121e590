#pragma once
// The Xing/Info header of a stream's first frame and the LAME extension after it: where they
// sit, every field read with its bounds checked, both tag-CRC rules, and the texts the
// details window and the scanner show for the coded fields and the music CRC's verdict.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/integrity_report.h"
#include "engine/mpeg_header.h"

// Where the "Xing"/"Info" mark starts in the frame: right after the side information
// (36, 21 or 13 bytes in). A CRC after the header does not move it.
size_t XingMarkOffset(const MpegHeader& header);

// The Xing part as stored; each optional field is there when its flag is set.
struct XingFields {
    size_t markOffset = 0;  // in the frame
    bool info = false;      // the mark is "Info" (lame's CBR files), not "Xing"
    uint32_t flags = 0;     // 1 frames, 2 bytes, 4 table of contents, 8 quality
    std::optional<uint32_t> frames;
    std::optional<uint32_t> bytes;
    std::optional<uint32_t> quality;
    size_t lameOffset = 0;  // where a LAME extension starts: after the last present field
};

// `frame` holds the first frame from its header on, as much of it as the file has (at most
// its length). Nothing when the mark is not at its place or the fields it announces do not
// fit in the bytes given.
std::optional<XingFields> ReadXingFields(std::span<const uint8_t> frame, const MpegHeader& header);

// The LAME extension after the Xing part: nothing without a Xing/Info mark, when the 36 bytes
// do not fit in the frame, or when the version bytes do not start as a version string does
// (a letter, then three printable characters). The tag CRC is checked here.
std::optional<LameTag> ReadLameTag(std::span<const uint8_t> frame, const MpegHeader& header);

// The preset's text for its code: "V0".."V9", "ABR 128" ("CBR 128" when the VBR method is
// CBR: lame stores the bitrate there too), "standard", ...; "" for 0, and "preset N" for a
// code no writer is known to use.
std::string PresetText(int code, int vbrMethod);

// Short English texts for the coded fields.
std::string VbrMethodText(int method);     // "CBR", "ABR", "VBR (mtrh)", ...
std::string StereoModeText(int mode);      // "mono", "joint stereo", ...
std::string SourceRateText(int code);      // "32 kHz or less", "44.1 kHz", "48 kHz", "over 48 kHz"
std::string GainNameText(int name);        // "not set", "radio", "audiophile"
std::string GainOriginatorText(int code);  // "not set", "artist", "user", "automatic", ...
std::string AthFlagsText(int athFlags);    // "nspsytune, nssafejoint", ...; "" for none
std::string TagCrcText(const LameTag& tag);  // "OK", "OK (FFmpeg layout)", "mismatch"

// What the music CRC's verdict is drawn from, besides the tag.
struct MusicCrcInput {
    bool everyFrameRead = false;
    int64_t infoFrameLength = 0;  // bytes of the frame that holds the tag
    // Bytes from the tag frame's first byte to the end of the last audio frame.
    int64_t streamBytes = 0;
    // CRC-16/ARC of the bytes MusicCrcSpan names.
    uint16_t computedCrc = 0;
    // The stream's average, to tell missing bytes in seconds; 0: not told.
    double bytesPerSecond = 0;
};

// How many bytes after the tag frame the music CRC covers: up to the stored music length,
// or to the stream's end when it holds fewer bytes.
int64_t MusicCrcSpan(const LameTag& tag, int64_t infoFrameLength, int64_t streamBytes);

struct MusicCrcVerdict {
    MusicCrcState state = MusicCrcState::NotChecked;
    std::string text;  // "intact", "truncated: N bytes missing (about T s)", "N bytes added", ...
};

MusicCrcVerdict JudgeMusicCrc(const LameTag& tag, const MusicCrcInput& input);
