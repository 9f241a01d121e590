// Files from real encoders, made at test time by make_encoded.sh (a CTest fixture), checked
// against what ffprobe and mpg123 say about them.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/mp3_file.h"
#include "engine/scan_file.h"
#include "frame_writer.h"
#include "tests/support/tsv.h"

namespace {

const std::string kDir = std::string(TAVLERO_TEST_DATA_DIR) + "/encoded";

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where the stream starts: behind a leading ID3v2 tag.
size_t StreamStart(const Bytes& data) {
    if (data.size() > 10 && std::memcmp(data.data(), "ID3", 3) == 0) {
        return 10 + ((size_t(data[6]) << 21) | (size_t(data[7]) << 14) | (size_t(data[8]) << 7) |
                     data[9]);
    }
    return 0;
}

// Whether the stream opens with a Xing/Info frame, which the demuxer does not count as audio.
bool OpensWithInfoFrame(const Bytes& data) {
    const size_t start = StreamStart(data);
    const std::string head(data.begin() + long(std::min(start, data.size())),
                           data.begin() + long(std::min(start + 200, data.size())));
    return head.find("Xing") != std::string::npos || head.find("Info") != std::string::npos;
}

int ModeNumber(const std::string& mpg123Mode) {
    if (mpg123Mode == "stereo") return 0;
    if (mpg123Mode == "j-s") return 1;
    if (mpg123Mode == "dual") return 2;
    if (mpg123Mode == "mono") return 3;
    return -1;
}

void CheckAgainstDecoders(const TsvRow& ref) {
    const std::string name = ref.at("file");
    const std::string path = kDir + "/" + name;
    Mp3Result r{};
    Mp3Texts t;
    const ScanOutcome outcome = ScanFile(path, 0, true, false, nullptr, r, t);

    const int layer = ref.at("layer") == "I" ? 1 : ref.at("layer") == "II" ? 2 : 3;
    const int lsf = ref.at("version") == "1.0" ? 0 : 1;
    if (layer != 3 && lsf == 1) {
        // Every frame is measured with the Layer III rule, which halves an MPEG-2 Layer II
        // frame: no chain of headers is found, the file is not taken for MP3.
        EXPECT_EQ(outcome, ScanOutcome::NotMp3) << name;
        return;
    }
    ASSERT_EQ(outcome, ScanOutcome::Scanned) << name;

    const Bytes data = ReadFile(path);
    const int packets = std::stoi(ref.at("packets"));
    // The first frame is not counted: an Info frame, or the first audio frame.
    EXPECT_EQ(r.frames, OpensWithInfoFrame(data) ? packets : packets - 1) << name;
    EXPECT_EQ(r.sampleRate, std::stoi(ref.at("sample_rate"))) << name;
    EXPECT_EQ(r.channels, std::stoi(ref.at("channels"))) << name;
    EXPECT_EQ(r.layer, layer) << name;
    EXPECT_EQ(r.lsf, lsf) << name;
    // The mode is the first frame's. ffmpeg's muxer writes its Info frame as plain stereo
    // ahead of joint-stereo audio, where mpg123 names the mode of the first audio frame.
    const size_t first = StreamStart(data);
    const bool ffmpegInfo = OpensWithInfoFrame(data) && name.rfind("ffmpeg-", 0) == 0;
    EXPECT_EQ(r.mode, ffmpegInfo ? data[first + 3] >> 6 : ModeNumber(ref.at("mode"))) << name;
    EXPECT_EQ(r.syncErrors, 0) << name;
    EXPECT_EQ(r.allFramesRead, 1) << name;
    EXPECT_EQ(r.lastFrameWhole, 1) << name;
    EXPECT_EQ(r.fileSize, int64_t(data.size())) << name;
    EXPECT_EQ(r.duration, r.frames * (lsf ? 576 : 1152) / r.sampleRate) << name;

    const bool byLame = name.rfind("lame-", 0) == 0 || name.rfind("ffmpeg-lame", 0) == 0;
    if (byLame) {
        // lame 3.100 writes "LAME3.100": the mark and the four bytes after it.
        EXPECT_STREQ(r.streamTag, "Lame 3.10") << name;
        EXPECT_EQ(t.encoder, "Lame 3.10") << name;
    } else {
        EXPECT_STREQ(r.streamTag, "") << name;
    }
    const bool vbr = name.find("vbr") != std::string::npos;
    EXPECT_EQ(r.vbr, vbr ? 1 : 0) << name;
    EXPECT_EQ(r.xingFound, vbr ? 1 : 0) << name << ": CBR files carry an Info frame, not Xing";

    EXPECT_EQ(t.frequencyText, ref.at("sample_rate"));
    EXPECT_EQ(t.typeText, std::string("mpeg ") + (lsf ? "2" : "1") + " layer " + ref.at("layer"));
    EXPECT_EQ(t.framesText, std::to_string(r.frames));
    EXPECT_EQ(t.completeText, "yes");
    EXPECT_EQ(t.syncErrorsText, "0");
    // About four seconds of sound: below ten seconds a tenths digit follows.
    const int seconds = r.frames * (lsf ? 576 : 1152) / r.sampleRate;
    ASSERT_TRUE(seconds == 3 || seconds == 4) << name;
    EXPECT_EQ(t.durationText, "00:00:0" + std::to_string(seconds) + ".0") << name;
}

TEST(EncodedFiles, AgreeWithTheDecoders) {
    // One case per file the fixture made; the list is read when the test runs.
    const std::vector<TsvRow> rows = ReadTsv(kDir + "/reference.tsv");
    ASSERT_GE(rows.size(), 17u) << "the fixture did not make the files";
    for (const TsvRow& row : rows) {
        SCOPED_TRACE(row.at("file"));
        CheckAgainstDecoders(row);
    }
}

TEST(EncodedFiles, QualityGrades) {
    const std::pair<const char*, int> cases[] = {
        {"lame-cbr128.mp3", 1},     // 128 is not above 128
        {"lame-stereo192.mp3", 2},  // 172.8 for plain stereo
        {"lame-mono64.mp3", 0},    {"lame-vbr-v2.mp3", 2}, {"ffmpeg-lame160.mp3", 2},
    };
    for (const auto& [name, grade] : cases) {
        Mp3Result r{};
        Mp3Texts t;
        ASSERT_EQ(ScanFile(kDir + "/" + name, 0, true, false, nullptr, r, t), ScanOutcome::Scanned);
        EXPECT_EQ(t.quality, grade) << name;
    }
}

TEST(EncodedFiles, ALargeCoverPictureChangesNothingButTheSize) {
    const Bytes plain = ReadFile(kDir + "/lame-vbr-v2.mp3");
    ASSERT_FALSE(plain.empty());
    Id3Layout cover;
    Bytes picture = Text(std::string("\0image/jpeg\0\3\0", 14));
    picture.resize(900000, 0x5A);
    cover.frames = {{"TIT2", Text(std::string("\0A song", 7)), UINT32_MAX},
                    {"APIC", picture, UINT32_MAX}};
    const Bytes covered = Concat({Id3v2(cover), plain, Id3v1()});
    const std::string plainPath = kDir + "/lame-vbr-v2.mp3";
    const std::string coveredPath = WriteTestFile("covered.mp3", covered);

    for (int limit : {0, 50}) {
        Mp3Result a{}, b{};
        Mp3Texts ta, tb;
        ASSERT_EQ(ScanFile(plainPath, limit, false, false, nullptr, a, ta), ScanOutcome::Scanned);
        ASSERT_EQ(ScanFile(coveredPath, limit, false, false, nullptr, b, tb), ScanOutcome::Scanned);
        EXPECT_EQ(b.xingFound, 1) << limit;
        EXPECT_EQ(b.frames, a.frames) << limit;
        EXPECT_EQ(b.avgBitrate, a.avgBitrate) << limit;
        EXPECT_EQ(b.duration, a.duration) << limit;
        EXPECT_EQ(b.syncErrors, 0) << limit;
        EXPECT_EQ(tb.encoder, ta.encoder) << limit;
        EXPECT_EQ(tb.quality, ta.quality) << limit;
        EXPECT_EQ(b.fileSize, int64_t(covered.size())) << limit;
        EXPECT_EQ(tb.sizeText, SizeText(int64_t(covered.size()))) << limit;
    }
}

TEST(EncodedFiles, FrameLimitOnARealFile) {
    Mp3Result r{};
    Mp3Texts t;
    ASSERT_EQ(ScanFile(kDir + "/lame-cbr128.mp3", 100, false, false, nullptr, r, t),
              ScanOutcome::Scanned);
    EXPECT_EQ(t.framesText, "100+");
    EXPECT_EQ(r.avgBitrate, 128);
    EXPECT_EQ(r.duration, int(r.fileSize * 8 / 128000));
}

}  // namespace
