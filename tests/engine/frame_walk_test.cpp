// The frame walk: counts, ends, resyncs, limits, progress and the derived values.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/log.h"
#include "engine/mp3_file.h"
#include "engine/mp3_texts.h"
#include "engine/scan_error.h"
#include "frame_writer.h"
#include "walk_bytes.h"

namespace {

using namespace tavlero_test;

TEST(ProcessFrames, ConstantBitrateStreamEnds) {
    const FrameSpec s;
    const Bytes body = Frames(s, 1000);
    const Bytes whole = Frame(s);
    const Bytes cutFrame(whole.begin(), whole.begin() + 100);
    struct Case {
        const char* what;
        Bytes data;
        int frames, syncErrors, duration;
    };
    const Case cases[] = {
        {"no tags: the first frame is not counted", body, 999, 0, 26},
        {"ID3v1: the walk stops at the tag", Concat({body, Id3v1()}), 999, 0, 26},
        {"two junk bytes", Concat({body, Bytes{0x12, 0x34}}), 1000, 1, 26},
        {"seven junk bytes", Concat({body, Text("abcdefg")}), 1000, 1, 26},
        {"600 junk bytes", Concat({body, Bytes(600, 'j')}), 1000, 1, 26},
        {"last frame cut short: counted, then the end", Concat({body, cutFrame}), 1000, 0, 26},
    };
    for (const Case& c : cases) {
        int rc = -1;
        const Mp3Result r = ScanBytes(c.data, -1, nullptr, &rc);
        EXPECT_EQ(rc, 1) << c.what;
        EXPECT_EQ(r.frames, c.frames) << c.what;
        EXPECT_EQ(r.syncErrors, c.syncErrors) << c.what;
        EXPECT_EQ(r.allFramesRead, 1) << c.what;
        EXPECT_EQ(r.duration, c.duration) << c.what;
        EXPECT_EQ(r.fileSize, int64_t(c.data.size())) << c.what;
        EXPECT_EQ(r.avgBitrate, 128) << c.what;
        EXPECT_EQ(r.vbr, 0) << c.what;
        EXPECT_EQ(r.bitrateHist[9], c.frames - c.syncErrors) << c.what;
        EXPECT_EQ(r.sampleRate, 44100) << c.what;
        EXPECT_EQ(r.layer, 3) << c.what;
        EXPECT_EQ(r.lsf, 0) << c.what;
    }
}

TEST(ProcessFrames, AResyncNearTheEndOfTheFile) {
    // 100 frames of 417 bytes with one broken header. The resync must find four chained
    // headers whose every position, the one after a valid fifth header included, leaves four
    // bytes before the end of the file; closer to the end it fails and the scan stops there.
    // Zero side information: no FF byte but the headers' own.
    FrameSpec s;
    s.fillOnes = false;
    struct Case {
        int broken, frames;
    };
    const Case cases[] = {{50, 99}, {93, 99}, {94, 94}, {97, 97}, {99, 99}};
    for (const Case& c : cases) {
        Bytes data = Frames(s, 100);
        data[417 * size_t(c.broken)] = 0;
        const Mp3Result r = ScanBytes(data);
        EXPECT_EQ(r.frames, c.frames) << "broken header " << c.broken;
        EXPECT_EQ(r.syncErrors, 1) << "broken header " << c.broken;
        EXPECT_EQ(r.allFramesRead, 1) << "broken header " << c.broken;
    }
}

TEST(ProcessFrames, AResyncFindsFramesUpToHalfABlockAway) {
    // Junk after ten frames: the resync starts four bytes into it and finds the frames behind
    // it only when they start within the first 512,000 bytes of its block.
    FrameSpec s;
    s.fillOnes = false;
    for (const auto& [gap, frames] : {std::pair{512003, 1310}, std::pair{512004, 10}}) {
        const Bytes data = Concat({Frames(s, 10), Bytes(size_t(gap), 0x55), Frames(s, 1300)});
        const Mp3Result r = ScanBytes(data);
        EXPECT_EQ(r.frames, frames) << gap << " junk bytes";
        EXPECT_EQ(r.syncErrors, 1) << gap << " junk bytes";
    }
}

TEST(ProcessFrames, ReferenceValuesThatMoveBackAndForth) {
    // A rejected frame moves the reference; the same header word that was accepted before
    // the move is rejected once after it, every time.
    FrameSpec stereo;
    stereo.fillOnes = false;
    FrameSpec mono = stereo;
    mono.mode = 3;
    mono.modeExtension = 0;
    FrameSpec at48k = stereo;
    at48k.sampleRateIndex = 1;
    struct Case {
        const char* what;
        Bytes data;
        int frames, syncErrors;
    };
    const Case cases[] = {
        {"stereo, one mono frame, stereo, three mono frames, stereo",
         Concat({Frames(stereo, 10), Frame(mono), Frames(stereo, 10), Frames(mono, 3),
                 Frames(stereo, 10)}),
         33, 4},
        {"44100 Hz, one frame at 48000 Hz, 44100 Hz, one at 48000 Hz, 44100 Hz",
         Concat({Frames(stereo, 10), Frame(at48k), Frames(stereo, 10), Frame(at48k),
                 Frames(stereo, 10)}),
         31, 4},
    };
    for (const Case& c : cases) {
        const Mp3Result r = ScanBytes(c.data);
        EXPECT_EQ(r.frames, c.frames) << c.what;
        EXPECT_EQ(r.syncErrors, c.syncErrors) << c.what;
        EXPECT_EQ(r.channels, 2) << c.what;
        EXPECT_EQ(r.sampleRate, 44100) << c.what;
    }
}

TEST(ProcessFrames, FrameLimit) {
    const FrameSpec s;
    struct Case {
        int count, limit;
        int frames, allFramesRead, duration;
        const char* framesText;
    };
    const Case cases[] = {
        // Cut by the limit: the duration comes from the file size and the average bitrate.
        {5000, 1000, 1000, 0, 5000 * 417 * 8 / 128000, "1000+"},
        {1001, 1000, 1000, 0, 1001 * 417 * 8 / 128000, "1000+"},
        {1000, 1000, 999, 1, 999 * 1152 / 44100, "999"},
        {50, -1, 49, 1, 1, "49"},
        {50, 1, 1, 0, 50 * 417 * 8 / 128000, "1+"},
    };
    for (const Case& c : cases) {
        const Mp3Result r = ScanBytes(Frames(s, c.count), c.limit);
        EXPECT_EQ(r.frames, c.frames) << c.count << "/" << c.limit;
        EXPECT_EQ(r.allFramesRead, c.allFramesRead) << c.count << "/" << c.limit;
        EXPECT_EQ(r.duration, c.duration) << c.count << "/" << c.limit;
        Mp3Texts t;
        MakeTexts(t, r, false);
        EXPECT_EQ(t.framesText, c.framesText);
    }
}

TEST(ProcessFrames, SampleRateChangeCostsOneSyncError) {
    FrameSpec at48k;
    at48k.sampleRateIndex = 1;  // 384-byte frames
    const Mp3Result r = ScanBytes(Concat({Frames(FrameSpec{}, 500), Frames(at48k, 500)}));
    EXPECT_EQ(r.syncErrors, 1);
    EXPECT_EQ(r.frames, 999);
    EXPECT_EQ(r.bitrateHist[9], 998);
    EXPECT_EQ(r.sampleRate, 48000) << "the reference follows the change";
    EXPECT_EQ(r.duration, 999 * 1152 / 48000);
}

TEST(ProcessFrames, AlternatingLayersAreRejectedEveryTime) {
    FrameSpec layer2;
    layer2.layer = 2;  // same bitrate index: 522-byte frames
    Bytes data = Frame(FrameSpec{});
    for (int i = 0; i < 20; ++i) Append(data, Concat({Frame(FrameSpec{}), Frame(layer2)}));
    // Six more: the resync's chain also looks at the header after its fourth frame.
    Append(data, Frames(FrameSpec{}, 6));
    const Mp3Result r = ScanBytes(data);
    // Each Layer II frame is one sync error; the resync lands on the next Layer III frame.
    EXPECT_EQ(r.syncErrors, 20);
    EXPECT_EQ(r.bitrateHist[9], 26);
    EXPECT_EQ(r.frames, 46);

    // A resync needs four chained frames: near the end it fails and the walk stops there.
    Bytes shortTail = Frame(FrameSpec{});
    for (int i = 0; i < 20; ++i) Append(shortTail, Concat({Frame(FrameSpec{}), Frame(layer2)}));
    const Mp3Result cut = ScanBytes(shortTail);
    EXPECT_EQ(cut.frames, 36);
    EXPECT_EQ(cut.syncErrors, 18);
    EXPECT_EQ(cut.bitrateHist[9], 18);
    EXPECT_EQ(r.layer, 3);
}

TEST(ProcessFrames, FatalErrorsCarryTheirExactText) {
    FrameSpec free;
    free.bitrateIndex = 0;  // sized as 128 kbit/s: chains like the others
    const Bytes noHeader = Concat({Bytes(600000, 0), Frames(FrameSpec{}, 100)});
    const Bytes freeFormat = Frames(free, 20);
    const Bytes junk = Text("just some text, certainly not MPEG audio");
    const std::pair<const Bytes*, const char*> cases[] = {
        {&noHeader, kNoHeaderText}, {&freeFormat, kFreeFormatText}, {&junk, kNoHeaderText}};
    for (const auto& [data, text] : cases) {
        CMp3File f;
        ASSERT_TRUE(f.OpenMemory(data->data(), data->size()));
        Mp3Result r{};
        try {
            f.ProcessFrames(r, -1, nullptr);
            ADD_FAILURE() << "no error for " << text;
        } catch (const Mp3Error& e) {
            EXPECT_STREQ(e.what(), text);
        }
    }
    EXPECT_STREQ(kNoHeaderText, "Cannot find valid mp3 header, scanning failed\n");
    EXPECT_STREQ(kFirstHeaderInvalidText,
                 "Hmm - I thought I'd found a header... \r\nPlease report this bug...\r\n");
    EXPECT_STREQ(kFreeFormatText,
                 "This file seems free format bitstream.\nFree format bitstream is not "
                 "supported.\nSorry.\n");
}

TEST(ProcessFrames, EmptyFileReturnsZero) {
    const Bytes empty;
    int rc = -1;
    const Mp3Result r = ScanBytes(empty, -1, nullptr, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(r.frames, 0);
    EXPECT_EQ(r.fileSize, 0);
}

struct CountingSink : CMp3File::sink {
    int stopAt = 0;  // the call that returns 0; 0 = never
    std::vector<int> seen;
    int Notify(const Mp3Result& r) override {
        seen.push_back(r.frames);
        return int(seen.size()) == stopAt ? 0 : 1;
    }
};

TEST(ProcessFrames, ProgressEveryTwoThousandFramesAndAtTheEnd) {
    const Bytes data = Frames(FrameSpec{}, 5000);
    CountingSink all;
    int rc = -1;
    ScanBytes(data, -1, &all, &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(all.seen, (std::vector<int>{2000, 4000, 4999}));

    CountingSink stop;
    stop.stopAt = 1;
    const Mp3Result r = ScanBytes(data, -1, &stop, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(stop.seen, (std::vector<int>{2000}));
    EXPECT_EQ(r.frames, 2000);
    EXPECT_EQ(r.allFramesRead, 0);
    EXPECT_EQ(r.avgBitrate, 128) << "what the last progress call computed";

    CountingSink last;
    last.stopAt = 3;
    ScanBytes(data, -1, &last, &rc);
    EXPECT_EQ(rc, 0) << "the final call can stop it too";
}

TEST(ProcessFrames, XingFrameCountGivesTheAverage) {
    // MPEG-2 at 22050 Hz, 416000 bytes; the Xing header counts 1000 frames: 26 whole seconds
    // and 416000 x 8 / 26000 = 128 kbit/s, whatever the limit.
    const FrameSpec s = Mpeg2(12);  // 417 bytes, 418 with padding
    FrameSpec padded = s;
    padded.padding = true;
    Bytes data = FrameWithPayload(s, XingPayload(1000), 4 + 17);
    for (int i = 1; i < 997; ++i) Append(data, Frame(i <= 251 ? padded : s));
    ASSERT_EQ(data.size(), 416000u);
    for (int limit : {-1, 100, 5000}) {
        const Mp3Result r = ScanBytes(data, limit);
        EXPECT_EQ(r.xingFound, 1);
        EXPECT_EQ(r.xing.frameCount, 1000);
        EXPECT_EQ(r.avgBitrate, 128) << limit;
        EXPECT_EQ(r.duration, 26) << limit;
    }
}

TEST(ProcessFrames, APartlyReadXingFileKeepsItsWholeSeconds) {
    // 2297 frames at 44100 Hz are 60 whole seconds; 459714 bytes give 61.2952 kbit/s, and
    // 459714 x 8 / 61295.2 is 60 on paper but a hair under it in floating point.
    FrameSpec padded;
    padded.padding = true;
    Bytes data = FrameWithPayload(FrameSpec{}, XingPayload(2297), 36);
    for (int i = 1; i < 1102; ++i) Append(data, Frame(i <= 180 ? padded : FrameSpec{}));
    ASSERT_EQ(data.size(), 459714u);
    for (int limit : {100, -1}) {
        const Mp3Result r = ScanBytes(data, limit);
        EXPECT_EQ(r.avgBitrate, 61) << limit;
        EXPECT_EQ(r.duration, limit < 0 ? 1101 * 1152 / 44100 : 60) << limit;
    }
}

TEST(ProcessFrames, UselessXingCountsFallBackToTheFramesMean) {
    struct Case {
        int32_t frameCount;
        int avgBitrate;
    };
    const int64_t size = 1000 * 417;
    const Case cases[] = {
        {10, 128},                   // 10 frames are less than a second
        {38, 128},                   // 0.99 seconds
        {39, int(size * 8 / 1000)},  // one whole second
        {-5, 128},                   // a negative count
        {INT32_MAX, int(double(size) * 8 / (double(int64_t(INT32_MAX) * 1152 / 44100) * 1000))},
    };
    for (const Case& c : cases) {
        Bytes data = FrameWithPayload(FrameSpec{}, XingPayload(c.frameCount), 36);
        Append(data, Frames(FrameSpec{}, 999));
        const Mp3Result r = ScanBytes(data, 100);
        EXPECT_EQ(r.xingFound, 1);
        EXPECT_EQ(r.avgBitrate, c.avgBitrate) << c.frameCount;
    }
}

TEST(ProcessFrames, NoCountedFrameGivesZeroDuration) {
    // The only counted frame is rejected: no histogram, an average of 0, no division by it.
    FrameSpec at48k;
    at48k.sampleRateIndex = 1;
    const Mp3Result r = ScanBytes(Concat({Frame(FrameSpec{}), Frames(at48k, 10)}), 1);
    EXPECT_EQ(r.frames, 1);
    EXPECT_EQ(r.syncErrors, 0) << "counted when the resync runs, after the limit";
    EXPECT_EQ(r.allFramesRead, 0);
    EXPECT_EQ(r.avgBitrate, 0);
    EXPECT_EQ(r.duration, 0);
}

TEST(ProcessFrames, LargeLeadingTag) {
    // A cover picture of 600 kB: the stream and its Xing header are found behind the tag,
    // and the tag's bytes do not count in the duration and the average bitrate.
    const Bytes tag = Id3v2OfSize(600000);
    Bytes audio = FrameWithPayload(FrameSpec{}, XingPayload(1000), 36);
    Append(audio, Frames(FrameSpec{}, 999));
    const int64_t audioBytes = int64_t(audio.size());
    struct Case {
        const char* what;
        Bytes data;
        int64_t audio;
    };
    const Case cases[] = {
        {"tag", Concat({tag, audio}), audioBytes},
        {"tag and ID3v1", Concat({tag, audio, Id3v1()}), audioBytes},
    };
    for (const Case& c : cases) {
        const Mp3Result r = ScanBytes(c.data, 100);
        EXPECT_EQ(r.xingFound, 1) << c.what;
        EXPECT_EQ(r.fileSize, int64_t(c.data.size())) << c.what;
        const int64_t seconds = 1000 * 1152 / 44100;
        const double average = double(c.audio) * 8 / (double(seconds) * 1000);
        EXPECT_EQ(r.avgBitrate, int(average)) << c.what;
        EXPECT_EQ(r.duration, seconds) << c.what << ": bytes / (bytes / s) is s";
        EXPECT_EQ(r.frames, 100) << c.what;
        Mp3Texts t;
        MakeTexts(t, r, false);
        EXPECT_EQ(t.sizeText, SizeText(int64_t(c.data.size()))) << "the whole file";
    }
    // Without a leading tag the whole file counts, a trailing tag included.
    const Bytes plain = Concat({audio, Id3v1()});
    const Mp3Result r = ScanBytes(plain, 100);
    EXPECT_EQ(r.avgBitrate, int(double(plain.size()) * 8 / (26.0 * 1000)));
}

TEST(ProcessFrames, ATagThatClaimsTooMuchFallsBackToTheStart) {
    // The declared tag end lies in junk behind the stream: searched again from the start.
    Bytes data =
        Concat({Id3v2OfSize(0), Bytes(40000, 0), Frames(FrameSpec{}, 100), Bytes(20000, 0)});
    Bytes size;
    PutSyncSafe(size, 90000);
    std::copy(size.begin(), size.end(), data.begin() + 6);
    const Mp3Result r = ScanBytes(data);
    EXPECT_EQ(r.frames, 100) << "99 frames and the failed attempt at the junk";
    EXPECT_EQ(r.syncErrors, 1);
}

TEST(ProcessFrames, ASecondScanRebuildsTheSameRecord) {
    FrameSpec varied;
    varied.bitrateIndex = 11;
    varied.Granules(GranuleSpec{true, 2, false, false});  // short blocks
    Bytes data = Frames(FrameSpec{}, 2500);
    Append(data, Frames(varied, 700));
    Append(data, Text("junk"));
    Append(data, Frames(FrameSpec{}, 300));

    CMp3File f;
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));
    Mp3Result twice{};
    f.ProcessFrames(twice, 1000, nullptr);
    EXPECT_EQ(twice.allFramesRead, 0);
    f.ProcessFrames(twice, -1, nullptr);

    const Mp3Result once = ScanBytes(data);
    EXPECT_EQ(0, std::memcmp(twice.bitrateHist, once.bitrateHist, sizeof once.bitrateHist));
    EXPECT_EQ(0, std::memcmp(twice.modeExtCount, once.modeExtCount, sizeof once.modeExtCount));
    EXPECT_EQ(0, std::memcmp(twice.tailBytes, once.tailBytes, sizeof once.tailBytes));
    EXPECT_STREQ(twice.streamTag, once.streamTag);
    const std::pair<int, int> fields[] = {{twice.frames, once.frames},
                                          {twice.syncErrors, once.syncErrors},
                                          {twice.longGranules, once.longGranules},
                                          {twice.shortGranules, once.shortGranules},
                                          {twice.mixedGranules, once.mixedGranules},
                                          {twice.duration, once.duration},
                                          {twice.avgBitrate, once.avgBitrate},
                                          {twice.vbr, once.vbr},
                                          {twice.allFramesRead, once.allFramesRead},
                                          {twice.maxReservoir, once.maxReservoir},
                                          {twice.scalefacScale, once.scalefacScale},
                                          {twice.lastFrameWhole, once.lastFrameWhole}};
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(fields[i].first, fields[i].second) << i;
    EXPECT_EQ(once.syncErrors, 1);
    EXPECT_EQ(once.shortGranules, 700 * 4);
}

// What the engine hands to the log sink, one entry per line.
std::string g_loggedText;
void RecordLogLine(const std::string& line) { g_loggedText += line + "\n"; }

TEST(ProcessFrames, SyncErrorsAreLoggedWhenLoggingIsOn) {
    g_loggedText.clear();
    SetLogSink(&RecordLogLine);
    const std::string path =
        WriteTestFile("sync errors.mp3",
                      Concat({Frames(FrameSpec{}, 20), Text("junk!"), Frames(FrameSpec{}, 20)}));
    for (int logging : {0, 1}) {
        g_bLogging = logging;
        CMp3File f;
        ASSERT_TRUE(f.Open(path));
        Mp3Result r{};
        f.ProcessFrames(r, -1, nullptr);
        EXPECT_EQ(r.syncErrors, 1);
    }
    g_bLogging = 0;
    const std::string text = g_loggedText;
    EXPECT_EQ(text, "Sync Error: " + path + "\n") << "one line, from the run with logging on";

    // With no sink installed the engine runs on and the line goes nowhere.
    SetLogSink(nullptr);
    g_bLogging = 1;
    CMp3File f;
    ASSERT_TRUE(f.Open(path));
    Mp3Result r{};
    f.ProcessFrames(r, -1, nullptr);
    g_bLogging = 0;
    EXPECT_EQ(r.syncErrors, 1);
    EXPECT_EQ(g_loggedText, text);
}

TEST(ProcessFrames, FilesLargerThanTwoGigabytes) {
    // A sparse file: frames at the start, in the middle and at the end, holes between.
    const std::string path = TestDataDir() + "/huge.mp3";
    const int64_t size = (int64_t(1) << 31) + 123456789;
    const int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    if (::ftruncate(fd, off_t(size)) != 0) {
        ::close(fd);
        GTEST_SKIP() << "no sparse files here";
    }
    const Bytes run = Frames(FrameSpec{}, 2000);
    const Bytes tail = Frames(FrameSpec{}, 1000);
    ASSERT_EQ(::pwrite(fd, run.data(), run.size(), 0), ssize_t(run.size()));
    ASSERT_EQ(::pwrite(fd, run.data(), run.size(), off_t(size / 2)), ssize_t(run.size()));
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), off_t(size - int64_t(tail.size()))),
              ssize_t(tail.size()));
    ::close(fd);

    CMp3File probe;
    EXPECT_TRUE(probe.IsMp3(path));
    CMp3File f;
    ASSERT_TRUE(f.Open(path));
    Mp3Result r{};
    ASSERT_EQ(f.ProcessFrames(r, 1000, nullptr), 1);
    EXPECT_EQ(r.fileSize, size);
    EXPECT_EQ(r.lastFrameWhole, 1);
    EXPECT_EQ(r.avgBitrate, 128);
    EXPECT_EQ(r.duration, int(double(size) * 8 / 128000));
    Mp3Texts t;
    MakeTexts(t, r, false);
    EXPECT_EQ(t.sizeText, "2270,940,437");
    EXPECT_EQ(t.durationText, "39:25:33") << "hours go on past a day";
    ::unlink(path.c_str());
}

}  // namespace
