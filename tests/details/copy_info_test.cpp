#include "details/copy_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/mp3_file.h"
#include "engine/mp3_texts.h"
#include "filelist/utf8_text.h"
#include "frame_writer.h"

namespace {

const std::string kTitle = "Tavlero 1.0";
const std::string kAddress = "https://tavlero.example.org/";
const std::string kSignature = "--[ Tavlero 1.0 ]--[ https://tavlero.example.org/ ]--";

// Cuts the text at each CR LF pair and drops the pair. A lone CR or LF stays inside its line,
// where a comparison will show it. Text that ends in CR LF gives no empty last line, and empty
// text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // A tail without its CR LF is marked rather than dropped, so a report that lacks its
            // last line end cannot equal the expected lines.
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A constant-bitrate MPEG-1 Layer III stream at 128 kbit/s, read in full.
Mp3Result Cbr128() {
    // The braces zero the record, so each histogram slot but the one set below is empty and gives
    // no bitrate line.
    Mp3Result r{};
    r.lsf = 0;
    r.layer = 3;
    r.sampleRate = 44100;
    r.channels = 2;
    r.mode = 1;
    r.frames = 11484;
    // Index 9 is 128 kbit/s in the MPEG-1 Layer III row. The count equals the frame count, hence
    // the full bar and 100.0%.
    r.bitrateHist[9] = 11484;
    r.duration = 300;
    r.fileSize = 4800000;
    r.avgBitrate = 128;
    r.maxReservoir = 311;
    // 11484 frames of 2 granules and 2 channels make 45936 parts, and 4594 of them is the 10%
    // expected in the "Réparat°" line.
    r.scalefacScale = 4594;
    r.allFramesRead = 1;
    r.lastFrameWhole = 1;
    return r;
}

TEST(CopyInfo, WholeReportOfAConstantBitrateFile) {
    const std::string text =
        BuildCopyInfoText(Cbr128(), "/home/u/Music/Intro.mp3", kTitle, kAddress);
    // Bytes can stand for characters here because this signature is pure ASCII; the cases with
    // accented titles have to use Utf8Length.
    const std::string rule(kSignature.size(), '-');
    const std::vector<std::string> expected = {
        "Intro.mp3",
        "---------",
        "",
        "Bitrates:",
        rule,
        "128     " + std::string(40, '|') + "      " + "100.0%",
        rule,
        "",
        "Type                : mpeg 1 layer III",
        "Bitrate             : 128",
        "Mode                : joint stereo",
        "Fréquence           : 44100 Hz",
        "Trames              : 11484",
        "Durée               : 00:05:00",
        "Réservoir Max       : 311",
        "Renfort             : non ",
        "Réparat°            : 10%",
        "Complet             : yes",
        "Codeur              : " +
            [] {
                // The expected encoder text is made from the same record, so this line checks that
                // the report carries the text of MakeTexts unaltered, not what that text says.
                Mp3Texts t;
                MakeTexts(t, Cbr128(), false);
                return t.encoder;
            }(),
        "",
        kSignature,
    };
    EXPECT_EQ(Lines(text), expected);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Columns are lined up with blanks alone.
    EXPECT_EQ(text.find('\t'), std::string::npos);
}

TEST(CopyInfo, ByteForByteForAScannedConstantBitrateFile) {
    // 401 frames at 128 kbit/s, 44100 Hz, joint stereo; the first frame is not counted.
    const std::string path = WriteTestFile("copy_info_cbr.mp3", Frames(FrameSpec{}, 401));
    CMp3File file;
    ASSERT_TRUE(file.Open(path));
    Mp3Result r{};
    file.ProcessFrames(r, -1, nullptr);
    Mp3Texts texts;
    MakeTexts(texts, r, false);
    const std::string rule(kSignature.size(), '-');
    // The literal is split inside "Durée" because a hex escape takes in every hex digit after it:
    // "\xA9e" would be read as one escape. The 400 counted frames of 1152 samples last 10.4
    // seconds at 44100 Hz, shown as 00:00:10.
    const std::string expected =
        "copy_info_cbr.mp3\r\n"
        "-----------------\r\n"
        "\r\n"
        "Bitrates:\r\n" +
        rule + "\r\n" + "128     ||||||||||||||||||||||||||||||||||||||||      100.0%\r\n" + rule +
        "\r\n" +
        "\r\n"
        "Type                : mpeg 1 layer III\r\n"
        "Bitrate             : 128\r\n"
        "Mode                : joint stereo\r\n"
        "Fr\xC3\xA9quence           : 44100 Hz\r\n"
        "Trames              : 400\r\n"
        "Dur\xC3\xA9"
        "e               : 00:00:10\r\n"
        "R\xC3\xA9servoir Max       : 0\r\n"
        "Renfort             : non \r\n"
        "R\xC3\xA9parat\xC2\xB0            : " +
        texts.scalefacUse + "\r\n" +
        "Complet             : yes\r\n"
        "Codeur              : " +
        texts.encoder + "\r\n" + "\r\n" + kSignature + "\r\n";
    EXPECT_EQ(BuildCopyInfoText(r, path, kTitle, kAddress), expected);
}

TEST(CopyInfo, BitrateLines) {
    // A line is the rate right-aligned to three characters, five blanks, a 45-character field for
    // the bars and the share right-aligned to seven. The bars are measured against the largest
    // count, the share against the frame count.
    struct Case {
        const char* what;
        int kbps;
        long long count, largest, frames;
        std::string line;
    };
    // Bars are count * 40 / largest, rounded down: 100 * 40 / 300 gives 13, and 1 * 40 / 1000
    // gives none. The case of 2000000000 needs a product of 80000000000, which a 32-bit integer
    // cannot hold.
    const Case cases[] = {
        {"whole stream at one rate", 128, 400, 400, 400,
         "128     " + std::string(40, '|') + std::string(5, ' ') + " 100.0%"},
        {"three quarters", 128, 300, 300, 400,
         "128     " + std::string(40, '|') + std::string(5, ' ') + "  75.0%"},
        {"one quarter: 13 bars", 192, 100, 300, 400,
         "192     " + std::string(13, '|') + std::string(32, ' ') + "  25.0%"},
        {"below 100 kbit/s", 64, 1, 1, 1,
         " 64     " + std::string(40, '|') + std::string(5, ' ') + " 100.0%"},
        {"below 10 kbit/s", 8, 1, 2, 3,
         "  8     " + std::string(20, '|') + std::string(25, ' ') + "  33.3%"},
        {"tiny share: no bar", 320, 1, 1000, 1000, "320     " + std::string(45, ' ') + "   0.1%"},
        {"long number written whole", 1024, 5, 5, 10,
         "1024     " + std::string(40, '|') + std::string(5, ' ') + "  50.0%"},
        {"counts beyond 32 bits of bars", 128, 2000000000, 2000000000, 2000000000,
         "128     " + std::string(40, '|') + std::string(5, ' ') + " 100.0%"},
        {"no frames: no division", 128, 3, 3, 0,
         "128     " + std::string(40, '|') + std::string(5, ' ') + "   0.0%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CopyInfoBitrateLine(c.kbps, c.count, c.largest, c.frames), c.line) << c.what;
    }
}

TEST(CopyInfo, TwoBitratesInIndexOrder) {
    Mp3Result r = Cbr128();
    r.frames = 400;
    // With this slot emptied, 128 kbit/s must vanish from the report; the dash line expected at
    // index 7 shows that exactly two bitrate lines were written.
    r.bitrateHist[9] = 0;
    r.bitrateHist[11] = 100;  // 192 kbit/s
    r.bitrateHist[5] = 300;   // 64 kbit/s
    const auto lines = Lines(BuildCopyInfoText(r, "a.mp3", kTitle, kAddress));
    ASSERT_GE(lines.size(), 8u);
    // The lower rate comes first although its slot was filled last. It has the largest count, so
    // it gets all 40 bars at a share of only 75%.
    EXPECT_EQ(lines[5], " 64     " + std::string(40, '|') + std::string(5, ' ') + "  75.0%");
    EXPECT_EQ(lines[6], "192     " + std::string(13, '|') + std::string(32, ' ') + "  25.0%");
    EXPECT_EQ(lines[7], std::string(kSignature.size(), '-'));
}

TEST(CopyInfo, Mpeg2RatesComeFromTheLowSamplingRow) {
    Mp3Result r = Cbr128();
    // lsf picks the row of the bitrate table: index 14 is 160 here but 320 in the MPEG-1 Layer III
    // row.
    r.lsf = 1;
    r.sampleRate = 22050;
    r.bitrateHist[9] = 0;
    r.bitrateHist[1] = 10;   // 8 kbit/s in the MPEG-2 Layer III row
    r.bitrateHist[14] = 10;  // 160
    r.frames = 20;
    const auto lines = Lines(BuildCopyInfoText(r, "a.mp3", kTitle, kAddress));
    EXPECT_EQ(lines[5].substr(0, 8), "  8     ");
    EXPECT_EQ(lines[6].substr(0, 8), "160     ");
}

TEST(CopyInfo, NameAndUnderlineCountCharacters) {
    // The name is what follows the last slash, so a path that ends in one gives an empty name and
    // an empty underline. "Été à Paris.mp3" has 15 characters in 18 bytes and needs 15 dashes.
    // Each control character is replaced by one U+FFFD, which counts as one character.
    const std::pair<std::string, std::string> cases[] = {
        {"no-slash.mp3", "no-slash.mp3"},
        {"/a/b/Été à Paris.mp3", "Été à Paris.mp3"},
        {"/a/caf\xE9.mp3", "caf\xEF\xBF\xBD.mp3"},  // shown as valid UTF-8
        {"/a/dir/", ""},
        {"/a/tab\there\r\n.mp3", "tab\uFFFDhere\uFFFD\uFFFD.mp3"},  // no tab, no stray line
    };
    for (const auto& [path, name] : cases) {
        const auto lines = Lines(BuildCopyInfoText(Cbr128(), path, kTitle, kAddress));
        EXPECT_EQ(lines[0], name) << path;
        EXPECT_EQ(lines[1], std::string(Utf8Length(name), '-')) << path;
    }
}

TEST(CopyInfo, DashLinesAreAsLongAsTheSignature) {
    // The É takes two bytes, so a rule measured in bytes would be one dash too long for the last
    // title.
    for (const std::string title : {"Tavlero 1.0", "Tavlero 2.01", "Tavlero Édition"}) {
        const auto lines = Lines(BuildCopyInfoText(Cbr128(), "a.mp3", title, kAddress));
        const std::string& signature = lines.back();
        EXPECT_EQ(signature, CopyInfoSignature(title, kAddress));
        const std::string rule(Utf8Length(signature), '-');
        EXPECT_EQ(lines[4], rule) << title;
        EXPECT_EQ(lines[6], rule) << title;
    }
}

TEST(CopyInfo, AttributeKeysArePaddedToTwentyCharacters) {
    const auto lines = Lines(BuildCopyInfoText(Cbr128(), "a.mp3", kTitle, kAddress));
    for (std::size_t i = 8; i < 19; ++i) {
        const std::string& line = lines[i];
        const auto colon = line.find(": ");
        ASSERT_NE(colon, std::string::npos) << line;
        // Counted in characters, since keys such as "Fréquence" and "Réparat°" hold two-byte
        // letters and would be padded too short if bytes were counted.
        EXPECT_EQ(Utf8Length(line.substr(0, colon)), 20u) << line;
    }
}

TEST(CopyInfo, BytesFromTheFileCannotBreakTheLines) {
    Mp3Result r = Cbr128();
    const char tag[] = "Lame\r\n3.9\x1B[2J\t";
    // std::end lies past the terminating zero, so the zero is copied too and ends the tag.
    std::copy(std::begin(tag), std::end(tag), r.streamTag);
    const auto lines = Lines(BuildCopyInfoText(r, "a.mp3", kTitle, kAddress));
    // A CR LF let through from the tag would add a line to the 21. Only the control characters are
    // replaced; the printable "[2J" after the escape character stays.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[18], "Codeur              : Lame\uFFFD\uFFFD3.9\uFFFD[2J\uFFFD");
    EXPECT_EQ(lines.back(), kSignature);
}

TEST(CopyInfo, PartialOrOddRecords) {
    Mp3Result r = Cbr128();
    r.lastFrameWhole = 0;
    r.allFramesRead = 0;
    const auto lines = Lines(BuildCopyInfoText(r, "a.mp3", kTitle, kAddress));
    // Both flags are cleared together, so this does not tell which of them alone turns the answer
    // to "no".
    EXPECT_EQ(lines[17], "Complet             : no");
    EXPECT_EQ(lines[12], "Trames              : 11484") << "no \"+\" mark in the report";

    // A record never filled (the button pressed before any result): no bitrate line, and
    // nothing reads outside the bitrate table.
    const Mp3Result empty{};
    const auto none = Lines(BuildCopyInfoText(empty, "a.mp3", kTitle, kAddress));
    ASSERT_GE(none.size(), 6u);
    EXPECT_EQ(none[3], "Bitrates:");
    EXPECT_EQ(none[4], none[5]) << "the two dash lines follow each other";
    EXPECT_EQ(none.back(), kSignature);
}

}  // namespace
