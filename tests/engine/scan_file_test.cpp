// One file as the list worker scans it: outcomes, the second full read, errors.

#include "engine/scan_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/scan_error.h"
#include "frame_writer.h"

namespace {

// Statistics that stay "Unknown" while the frame limit cuts the scan and turn into
// "dist10 encoder or other encoder" once every frame is read: short blocks, plain stereo,
// no scfsi, no scalefac_scale, no padding, a well-used reservoir.
Bytes UnknownUntilReadWhole(int frames) {
    FrameSpec s;
    s.mode = 0;
    s.modeExtension = 0;
    s.mainDataBegin = 200;
    s.Granules(GranuleSpec{true, 2, false, false});
    return Frames(s, frames);
}

struct StopAt : CMp3File::sink {
    int call = 0, stopAt;
    explicit StopAt(int n) : stopAt(n) {}
    int Notify(const Mp3Result&) override { return ++call == stopAt ? 0 : 1; }
};

TEST(ScanFile, SecondFullReadWhenTheEncoderStaysUnknown) {
    const std::string path = WriteTestFile("unknown.mp3", UnknownUntilReadWhole(3000));
    struct Case {
        const char* what;
        int limit;
        bool readAll;
        const char* encoder;
        const char* frames;
    };
    const Case cases[] = {
        {"read again in full", 1000, true, "dist10 encoder or other encoder", "2999"},
        {"read again switched off", 1000, false, "Unknown", "1000+"},
        {"no limit", 0, true, "dist10 encoder or other encoder", "2999"},
        {"limit above the frame count", 5000, true, "dist10 encoder or other encoder", "2999"},
    };
    for (const Case& c : cases) {
        Mp3Result r{};
        Mp3Texts t;
        EXPECT_EQ(ScanFile(path, c.limit, c.readAll, false, nullptr, r, t), ScanOutcome::Scanned);
        EXPECT_EQ(t.encoder, c.encoder) << c.what;
        EXPECT_EQ(t.framesText, c.frames) << c.what;
    }
}

TEST(ScanFile, AKnownEncoderIsNotReadAgain) {
    const std::string path =
        WriteTestFile("lame.mp3", Concat({FrameWithPayload(FrameSpec{}, Text("LAME3.99r"), 40),
                                          UnknownUntilReadWhole(3000)}));
    Mp3Result r{};
    Mp3Texts t;
    ASSERT_EQ(ScanFile(path, 1000, true, false, nullptr, r, t), ScanOutcome::Scanned);
    EXPECT_EQ(t.encoder, "Lame 3.99");
    EXPECT_EQ(t.framesText, "1000+");
    EXPECT_EQ(r.allFramesRead, 0);
}

TEST(ScanFile, StoppedBySink) {
    const std::string path = WriteTestFile("stop.mp3", UnknownUntilReadWhole(3000));
    {
        // The first read's final progress call stops it: texts untouched.
        StopAt sink(1);
        Mp3Result r{};
        Mp3Texts t;
        EXPECT_EQ(ScanFile(path, 1000, true, false, &sink, r, t), ScanOutcome::Stopped);
        EXPECT_EQ(t.quality, -1);
        EXPECT_EQ(t.encoder, "");
    }
    {
        // Stopped during the second read: the first texts stay.
        StopAt sink(2);
        Mp3Result r{};
        Mp3Texts t;
        EXPECT_EQ(ScanFile(path, 1000, true, false, &sink, r, t), ScanOutcome::Stopped);
        EXPECT_EQ(t.encoder, "Unknown");
        EXPECT_EQ(t.framesText, "1000+");
    }
}

TEST(ScanFile, NotMp3) {
    const std::string dir = TestDataDir();
    const std::string fifo = dir + "/scan-pipe.mp3";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string cases[] = {
        WriteTestFile("text.mp3", Text(std::string(5000, 'x'))),
        WriteTestFile("empty.mp3", Bytes{}),
        WriteTestFile("audio-then-text.mp3", Concat({Frames(FrameSpec{}, 50), Bytes(30000, 0)})),
        dir + "/missing.mp3",
        dir,
        fifo,
    };
    for (const std::string& path : cases) {
        Mp3Result r{};
        Mp3Texts t;
        EXPECT_EQ(ScanFile(path, 1000, true, false, nullptr, r, t), ScanOutcome::NotMp3) << path;
        EXPECT_EQ(t.quality, -1) << path;
    }
}

TEST(ScanFile, EngineErrorsPassThroughUnchanged) {
    // The middle holds a stream, the first 512,000 bytes do not: the scan itself fails.
    const std::string path =
        WriteTestFile("late.mp3", Concat({Bytes(600000, 0), Frames(FrameSpec{}, 1000)}));
    Mp3Result r{};
    Mp3Texts t;
    try {
        ScanFile(path, 1000, true, false, nullptr, r, t);
        ADD_FAILURE() << "no error";
    } catch (const Mp3Error& e) {
        EXPECT_STREQ(e.what(), "Cannot find valid mp3 header, scanning failed\n");
    }
}

}  // namespace
