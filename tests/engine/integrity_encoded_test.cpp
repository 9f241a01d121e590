// The integrity report of files from Debian's encoders, made at test time, and of copies of
// them damaged on purpose: the music CRC's verdicts, the tag CRC, frame CRCs and the gapless
// sample count against two decoders.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/integrity_scan.h"
#include "engine/mpeg_header.h"
#include "engine/scan_file.h"
#include "frame_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tsv.h"

namespace {

// Scans encoded files and altered copies of them, and compares the integrity report with decoder
// sample counts or with offsets worked out from the bytes. ReportOf runs the whole scan with the
// music CRC check switched on. For the altered copies, FrameStarts follows the frame headers, so a
// test knows which byte to change and which offset the report must name. Each copy is written to a
// temporary folder and scanned from there. The encoded files and gapless.tsv must be in the test
// data folder before the tests run.
const std::string kDir = std::string(TAVLERO_TEST_DATA_DIR) + "/encoded";

// A frameLimit of 0 reads the whole file, and a positive one gives a partial read. The outcome is
// checked with EXPECT because ASSERT cannot be used in a function that returns a value, so after a
// failed scan the caller still gets a report.
IntegrityReport ReportOf(const std::string& path, int frameLimit = 0) {
    Mp3Result r{};
    Mp3Texts t;
    IntegrityReport report;
    IntegrityOptions options;
    options.checkMusicCrc = true;
    EXPECT_EQ(ScanFileWithIntegrity(path, frameLimit, false, false, nullptr, r, t, options, report),
              ScanOutcome::Scanned)
        << path;
    return report;
}

// Reads four bytes, highest first: FF FB 90 64 gives 0xFFFB9064. The cast to uint8_t comes first
// because char may be signed, and a negative value would fill the upper bits with ones. The caller
// makes sure that four bytes remain.
uint32_t WordAt(const std::string& d, size_t at) {
    return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
           (uint32_t(uint8_t(d[at + 2])) << 8) | uint8_t(d[at + 3]);
}

// Frame starts from the first header on (these files have no leading tag unless told).
std::vector<size_t> FrameStarts(const std::string& d, size_t first = 0) {
    std::vector<size_t> starts;
    for (size_t at = first; at + 4 <= d.size();) {
        const int length = FrameLengthOfWord(WordAt(d, at));
        // A length of 0 means no usable header, such as at a trailing tag. Without this exit the
        // position would never move.
        if (length == 0) break;
        // Only the header has to fit, so a last frame that is cut short is listed too.
        starts.push_back(at);
        at += size_t(length);
    }
    return starts;
}

TEST(IntegrityEncoded, GaplessSamplesEqualTwoGaplessDecodes) {
    const std::vector<TsvRow> rows = ReadTsv(std::string(TAVLERO_TEST_DATA_DIR) + "/gapless.tsv");
    ASSERT_FALSE(rows.empty());
    // Rows without a LAME tag or a gapless count are skipped. This counter makes the test fail if
    // that leaves nothing compared.
    int tagged = 0;
    for (const TsvRow& row : rows) {
        SCOPED_TRACE(row.at("file"));
        const IntegrityReport r = ReportOf(kDir + "/" + row.at("file"));
        if (!r.lameTag || !r.exact.gaplessSamples) continue;
        ++tagged;
        EXPECT_EQ(*r.exact.gaplessSamples, std::stoll(row.at("ffmpeg")));
        EXPECT_EQ(*r.exact.gaplessSamples, std::stoll(row.at("mpg123")));
        EXPECT_EQ(r.musicCrc, MusicCrcState::Intact);
        EXPECT_TRUE(r.lameTag->tagCrcOk());
        EXPECT_TRUE(r.problems.empty()) << r.problems[0].text;
    }
    EXPECT_GT(tagged, 0);
}

TEST(IntegrityEncoded, DamagedCopiesAndTheMusicCrc) {
    TempFolder folder("integrity");
    for (const char* name : {"lame-cbr128.mp3", "lame-vbr-v2.mp3", "ffmpeg-lame160.mp3"}) {
        SCOPED_TRACE(name);
        const std::string original = ReadBytes(kDir + "/" + name);
        ASSERT_FALSE(original.empty());
        // The tag size holds seven bits per byte and leaves out the ten-byte header: size bytes 0,
        // 0, 1, 0 mean 128, so the first frame starts at 138.
        const size_t first =
            original.compare(0, 3, "ID3") == 0
                ? 10 + ((size_t(original[6] & 0x7F) << 21) | (size_t(original[7] & 0x7F) << 14) |
                        (size_t(original[8] & 0x7F) << 7) | (original[9] & 0x7F))
                : 0;
        const std::vector<size_t> starts = FrameStarts(original, first);
        ASSERT_GT(starts.size(), 100u);
        // A frame boundary far from both ends, so the insertion below splits no frame.
        const size_t middle = starts[starts.size() / 2];

        std::string oneByte = original;
        oneByte[middle + 100] = char(oneByte[middle + 100] ^ 0x10);  // main data
        std::string inserted = original;
        // The filler has no 0xFF byte, so no frame header can begin inside it.
        inserted.insert(middle, std::string(100, '\x55'));
        const size_t half = original.size() / 2;
        const std::string cut = original.substr(0, half);
        struct Case {
            const char* what;
            std::string bytes;
            MusicCrcState state;
            std::string verdictStart;
            const char* problem;
            int64_t offset;  // where the problem points: the audio's start, the insertion, the cut
        };
        const int64_t audio = int64_t(starts[1]);  // after the Info frame
        // A CRC over the whole music cannot tell which byte changed, so that case points at the
        // start of the audio. Added or missing bytes can be placed: at the insertion, or at the
        // end of the shortened file.
        const Case cases[] = {
            {"unchanged", original, MusicCrcState::Intact, "intact", nullptr, -1},
            {"one audio byte changed", oneByte, MusicCrcState::Changed,
             "changed after encoding (same length)", "musicCrc", audio},
            {"100 bytes inserted", inserted, MusicCrcState::BytesAdded, "100 bytes added",
             "musicCrc", int64_t(middle)},
            {"cut in half", cut, MusicCrcState::Truncated,
             "truncated: " + std::to_string(original.size() - half) + " bytes missing (about ",
             "musicCrc", int64_t(half)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string path = folder / "copy.mp3";
            ASSERT_TRUE(WriteBytes(path, c.bytes));
            const IntegrityReport r = ReportOf(path);
            ASSERT_TRUE(r.lameTag.has_value());
            EXPECT_EQ(r.musicCrc, c.state);
            // Only the beginning is compared, because the truncated verdict goes on after "(about
            // " with an estimate.
            EXPECT_EQ(r.musicCrcVerdict.substr(0, c.verdictStart.size()), c.verdictStart);
            if (c.problem) {
                ASSERT_FALSE(r.problems.empty());
                // Damage to the stream may raise other problems as well, but the music CRC error
                // must come first.
                EXPECT_EQ(r.problems[0].kind, c.problem);
                EXPECT_EQ(r.problems[0].severity, ProblemSeverity::Error);
                EXPECT_EQ(r.problems[0].offset, c.offset);
            } else {
                EXPECT_TRUE(r.problems.empty());
            }
        }
        // Only a read of every frame judges the music.
        ASSERT_TRUE(WriteBytes(folder / "copy.mp3", oneByte));
        // The copy is damaged, but after only 20 frames the CRC has no complete music to judge, so
        // the report must not call it changed.
        const IntegrityReport partial = ReportOf(folder / "copy.mp3", 20);
        EXPECT_EQ(partial.musicCrc, MusicCrcState::NotChecked);
        EXPECT_EQ(partial.musicCrcVerdict, "not checked (partial read)");
    }
}

TEST(IntegrityEncoded, OneTagByteChangedFailsTheTagCrc) {
    TempFolder folder("integrity");
    std::string bytes = ReadBytes(kDir + "/lame-cbr128.mp3");
    // The extension starts with nine version bytes and one revision byte, which puts the lowpass
    // byte at offset 10.
    const size_t lowpass = bytes.find("LAME3.") + 10;  // in the LAME extension
    ASSERT_LT(lowpass, 400u);
    bytes[lowpass] = char(bytes[lowpass] + 1);
    ASSERT_TRUE(WriteBytes(folder / "tag.mp3", bytes));
    const IntegrityReport r = ReportOf(folder / "tag.mp3");
    ASSERT_TRUE(r.lameTag.has_value());
    EXPECT_FALSE(r.lameTag->tagCrcOk());
    EXPECT_EQ(r.musicCrc, MusicCrcState::Intact);  // the audio is untouched
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].kind, "tagCrc");
    EXPECT_EQ(r.problems[0].severity, ProblemSeverity::Warning);
    EXPECT_EQ(r.problems[0].offset, 0);
}

TEST(IntegrityEncoded, AProtectedFileWithOneSideInformationByteChanged) {
    TempFolder folder("integrity");
    const std::string original = ReadBytes(kDir + "/lame-crc128.mp3");
    const std::vector<size_t> starts = FrameStarts(original);
    ASSERT_GT(starts.size(), 100u);
    const IntegrityReport intact = ReportOf(kDir + "/lame-crc128.mp3");
    EXPECT_EQ(intact.frameCrc.protectedFrames, int64_t(starts.size()));  // the Info frame too
    EXPECT_EQ(intact.frameCrc.errors, 0);
    // The first frame after the Info frame, one further in, and the last but one.
    for (size_t frame : {size_t(1), size_t(57), starts.size() - 2}) {
        SCOPED_TRACE(frame);
        std::string bytes = original;
        // The side information starts after four header bytes and two CRC bytes, so this is its
        // fourth byte. The header stays as it was, and with it the frame's length and all later
        // frame starts.
        bytes[starts[frame] + 6 + 3] = char(bytes[starts[frame] + 6 + 3] ^ 0x01);
        ASSERT_TRUE(WriteBytes(folder / "p.mp3", bytes));
        const IntegrityReport r = ReportOf(folder / "p.mp3");
        EXPECT_EQ(r.frameCrc.errors, 1);
        EXPECT_EQ(r.frameCrc.firstErrorOffsets, std::vector<int64_t>{int64_t(starts[frame])});
        // The changed byte is audio too: the music CRC fails beside it.
        EXPECT_EQ(r.musicCrc, MusicCrcState::Changed);
        // Searched by kind, because the music CRC error is in the list as well.
        const auto problem = std::find_if(r.problems.begin(), r.problems.end(),
                                          [](const Problem& p) { return p.kind == "frameCrc"; });
        ASSERT_NE(problem, r.problems.end());
        EXPECT_EQ(problem->offset, int64_t(starts[frame]));
        EXPECT_EQ(problem->text, "1 trame sur " + std::to_string(starts.size()) +
                                     " avec un CRC faux, la première à l'octet " +
                                     std::to_string(starts[frame]));
    }
}

}  // namespace
