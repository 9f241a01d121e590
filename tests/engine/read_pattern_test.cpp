// How a scan reads a file from the disk: no byte twice, nothing that was not announced first,
// and about as much announced as is read, so a cold file comes in fast and no more of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/byte_source.h"
#include "engine/mp3_file.h"
#include "engine/read_plan.h"
#include "engine/scan_file.h"
#include "frame_writer.h"

namespace {

struct ReadLog {
    std::vector<ReadRange> reads;
    std::vector<ReadRange> announced;
    bool toTheEnd = false;
    bool readUnannounced = false;

    bool Announced(int64_t from, int64_t to) const {
        // Whether [from, to) lies in the union of what was announced so far.
        std::vector<ReadRange> sorted = announced;
        std::sort(sorted.begin(), sorted.end(),
                  [](const ReadRange& a, const ReadRange& b) { return a.from < b.from; });
        int64_t covered = from;
        for (const ReadRange& r : sorted) {
            if (r.from > covered) break;
            covered = std::max(covered, r.to);
        }
        return covered >= to;
    }
};

// Between the file and what the engine stacks on it: every read and every announcement.
class RecordingSource final : public ByteSource {
public:
    // inMemory: what the source says of itself, whatever the page cache holds.
    RecordingSource(std::unique_ptr<ByteSource> inner, ReadLog& log, bool inMemory)
        : m_inner(std::move(inner)), m_log(log), m_inMemory(inMemory) {}
    int64_t Size() const override { return m_inner->Size(); }
    size_t ReadAt(int64_t pos, void* out, size_t n) override {
        const size_t got = m_inner->ReadAt(pos, out, n);
        if (got == 0) return 0;
        if (!m_log.toTheEnd && !m_log.Announced(pos, pos + int64_t(got))) {
            m_log.readUnannounced = true;
        }
        m_log.reads.push_back({pos, pos + int64_t(got)});
        return got;
    }
    void WillNeed(int64_t from, int64_t to) override {
        m_log.announced.push_back({from, to});
        m_inner->WillNeed(from, to);
    }
    void ReadsToTheEnd() override {
        m_log.toTheEnd = true;
        m_inner->ReadsToTheEnd();
    }
    bool InMemoryAt(int64_t) override { return m_inMemory; }

private:
    std::unique_ptr<ByteSource> m_inner;
    ReadLog& m_log;
    bool m_inMemory;
};

// Bytes in the union of the ranges.
int64_t UnionBytes(std::vector<ReadRange> ranges) {
    std::sort(ranges.begin(), ranges.end(),
              [](const ReadRange& a, const ReadRange& b) { return a.from < b.from; });
    int64_t total = 0, end = 0;
    for (const ReadRange& r : ranges) {
        const int64_t from = std::max(r.from, end);
        if (r.to > from) total += r.to - from;
        end = std::max(end, r.to);
    }
    return total;
}

int64_t SumBytes(const std::vector<ReadRange>& ranges) {
    int64_t total = 0;
    for (const ReadRange& r : ranges) total += r.to - r.from;
    return total;
}

// A four-minute-like CBR 128 stream (about 2.9 MB) behind a leading tag, with a tag at the end.
std::string LongFile() {
    static const std::string path = WriteTestFile(
        "read-pattern.mp3", Concat({Id3v2OfSize(3000), Frames(FrameSpec{}, 7000), Id3v1()}));
    return path;
}

// The scan as ScanFile runs it, over the recording stack; its result beside ScanFile's own.
ReadLog ScanRecorded(const std::string& path, int frameLimit, Mp3Result& result,
                     bool inMemory = false) {
    ReadLog log;
    CMp3File file;
    EXPECT_TRUE(file.AttachForScan(KeepHead(AnnounceReadsAhead(std::make_unique<RecordingSource>(
                                       OpenUnkeptFileSource(path), log, inMemory))),
                                   path, frameLimit));
    EXPECT_TRUE(file.StreamFoundInMiddle());
    file.ProcessFrames(result, frameLimit == 0 ? -1 : frameLimit, nullptr);
    return log;
}

TEST(ReadPattern, EachByteIsReadOnceAndWasAnnouncedFirst) {
    const std::string path = LongFile();
    struct Case {
        const char* what;
        int frameLimit;
    };
    for (const Case c : {Case{"first 1000 frames", 1000}, Case{"every frame", 0}}) {
        SCOPED_TRACE(c.what);
        Mp3Result recorded{};
        const ReadLog log = ScanRecorded(path, c.frameLimit, recorded);
        ASSERT_FALSE(log.reads.empty());
        EXPECT_EQ(SumBytes(log.reads), UnionBytes(log.reads)) << "a byte range read twice";
        EXPECT_FALSE(log.readUnannounced);

        Mp3Result plain{};
        Mp3Texts texts;
        ASSERT_EQ(ScanFile(path, c.frameLimit, false, false, nullptr, plain, texts),
                  ScanOutcome::Scanned);
        EXPECT_EQ(recorded.frames, plain.frames);
        EXPECT_EQ(recorded.allFramesRead, plain.allFramesRead);
    }
}

TEST(ReadPattern, AFrameLimitedScanAsksForAFractionAndAnnouncesLittleMore) {
    const std::string path = LongFile();
    Mp3Result result{};
    const ReadLog log = ScanRecorded(path, 1000, result);
    const int64_t size = std::filesystem::file_size(path);
    const int64_t read = UnionBytes(log.reads);
    // The head, the middle's check, the tail, and a thousand frames of 417-418 bytes.
    EXPECT_LT(read, kHeadBytes + 65536 + CMp3File::kTailArea + 1000 * 418 + 16384);
    EXPECT_LT(read, size / 2);
    EXPECT_FALSE(log.toTheEnd);
    EXPECT_LE(UnionBytes(log.announced), read * 13 / 10);
}

TEST(ReadPattern, AFullScanReadsTheFileOnceFrontToBack) {
    const std::string path = LongFile();
    Mp3Result result{};
    const ReadLog log = ScanRecorded(path, 0, result);
    EXPECT_TRUE(log.toTheEnd);
    // Each byte once; the walk steps over the rest of a frame that straddles its buffer.
    const int64_t size = std::filesystem::file_size(path);
    EXPECT_EQ(SumBytes(log.reads), UnionBytes(log.reads));
    EXPECT_LE(SumBytes(log.reads), size);
    EXPECT_GT(SumBytes(log.reads), size * 99 / 100);
}

TEST(ReadPattern, AFileInMemoryIsReadWithoutAnnouncements) {
    const std::string path = LongFile();
    for (const int limit : {1000, 0}) {
        Mp3Result result{};
        const ReadLog log = ScanRecorded(path, limit, result, true);
        EXPECT_TRUE(log.announced.empty());
        EXPECT_EQ(SumBytes(log.reads), UnionBytes(log.reads));
    }
}

TEST(ReadPattern, PlannedReadsStayInsideTheFile) {
    for (const int64_t size : {int64_t(0), int64_t(100), int64_t(200000), int64_t(5000000)}) {
        for (const int limit : {0, 1000}) {
            for (const ReadRange& r : PlannedReads(size, limit)) {
                EXPECT_LE(0, r.from);
                EXPECT_LE(r.from, r.to);
                EXPECT_LE(r.to, size);
            }
        }
    }
    EXPECT_TRUE(PlannedReads(0, 1000).empty());
    EXPECT_EQ(PlannedReads(5000000, 0)[0].to, kFullScanStart);
}

}  // namespace
