// A full scan of a few-megabyte file against reading the same bytes plainly.
// Run: build/<dir>/bench/bench_scan (configure with -DTAVLERO_BENCH=ON, best in Release).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/integrity_scan.h"
#include "engine/mp3_file.h"
#include "engine/mp3_texts.h"
#include "engine/scan_file.h"

namespace {

// About 6 MB of MPEG-1 Layer III at 128-192 kbit/s: headers and side information that
// vary from frame to frame, payload bytes that never form a header chain.
std::vector<uint8_t> SynthesizeStream() {
    std::vector<uint8_t> out;
    // The seed is fixed, so each call builds the same bytes and the file and in-memory benchmarks
    // measure the same stream.
    uint32_t seed = 2024;
    auto next = [&seed] {
        // A linear congruential step modulo 2^32. Its low bits repeat with very short periods (bit
        // 0 merely alternates), so the low eight are shifted out; the padding bit and the pick
        // below would otherwise follow a pattern.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    constexpr int kKbps[] = {128, 160, 192};
    // The Layer III header codes for the rates in kKbps, in the same order; the two arrays share
    // one subscript and must be changed together.
    constexpr uint32_t kIndex[] = {9, 10, 11};
    for (int i = 0; i < 15000; ++i) {
        const int pick = int(next() % 3);
        const uint32_t padding = next() & 1;
        // The fixed bits say MPEG-1 Layer III, no CRC, 44100 Hz, joint stereo. For 128 kbit/s with
        // padding the word is 0xFFFB0000 | 0x9000 | 0x200 | 0x44 = 0xFFFB9244.
        const uint32_t word = 0xFFFB0000u | (kIndex[pick] << 12) | (padding << 9) | 0x44;
        // The integer division drops the fraction, as the format asks: 128 * 144000 / 44100 gives
        // 417 bytes, 418 with padding; 160 gives 522 and 192 gives 626. A length that disagreed
        // with the header would put the next header where the walk does not look.
        const size_t length = size_t(kKbps[pick] * 144000 / 44100) + padding;
        const size_t start = out.size();
        out.resize(start + length);
        out[start] = uint8_t(word >> 24);
        out[start + 1] = uint8_t(word >> 16);
        out[start + 2] = uint8_t(word >> 8);
        out[start + 3] = uint8_t(word);
        // Clearing the top bit keeps 0xFF out of the payload, so a sync word can start only at a
        // real header. The resync benchmark relies on this too.
        for (size_t k = 4; k < length; ++k) out[start + k] = uint8_t(next() & 0x7F);
    }
    return out;
}

// The stream behind an Info frame with a LAME extension that covers it all, so that a verified
// scan reads the audio once more for the music CRC (whose stored value is not the stream's).
std::vector<uint8_t> WithInfoFrame(const std::vector<uint8_t>& stream) {
    // 417 bytes is one unpadded 128 kbit/s frame at 44100 Hz, matching the header 0xFFFB9044
    // written next. Fields not set below stay zero, among them the table of contents and the
    // stored music CRC.
    std::vector<uint8_t> out(417, 0);
    const uint8_t header[] = {0xFF, 0xFB, 0x90, 0x44};
    std::copy(std::begin(header), std::end(header), out.begin());
    auto put32 = [&out](size_t at, uint32_t v) {
        // Stores the value big-endian, as the tag's fields require: 15000 (0x3A98) becomes 00 00
        // 3A 98.
        for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    const char mark[] = "Info";
    // The mark follows the 4 header bytes and the 32 bytes of side information that an MPEG-1
    // frame with two channels has. The terminating zero is not copied.
    std::copy(mark, mark + 4, out.begin() + 36);
    put32(40, 0x0F);  // frames, bytes, table of contents, quality
    // Must equal the loop count in SynthesizeStream; the Info frame itself is not counted.
    put32(44, 15000);
    // out still holds only the Info frame here, so the sum is 417 plus the stream. Both length
    // fields have to be written before the stream is appended, or it would be counted twice.
    put32(48, uint32_t(out.size() + stream.size()));
    const char version[] = "LAME3.100";
    // The LAME extension begins after the flags, two counts, a 100-byte table and the quality: 40
    // + 4 + 4 + 4 + 100 + 4 = 156.
    std::copy(version, version + 9, out.begin() + 156);
    put32(156 + 28, uint32_t(out.size() + stream.size()));  // music length
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::string WriteBenchFile(const std::string& tag, const std::vector<uint8_t>& data) {
    // The process id keeps two runs at once from writing the same file, and the tag keeps this
    // file apart from the plain one of BenchFile.
    std::string p = "/tmp/tavlero-bench-" + std::to_string(::getpid()) + tag + ".mp3";
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    return p;
}

const std::string& TaggedBenchFile() {
    // The initialiser runs on the first call only; later calls return the same path, so the tagged
    // benchmarks all scan one file.
    static const std::string path = [] {
        std::string p = WriteBenchFile("-tagged", WithInfoFrame(SynthesizeStream()));
        std::atexit([] { std::remove(TaggedBenchFile().c_str()); });
        return p;
    }();
    return path;
}

const std::string& BenchFile() {
    static const std::string path = [] {
        std::string p = "/tmp/tavlero-bench-" + std::to_string(::getpid()) + ".mp3";
        const std::vector<uint8_t> data = SynthesizeStream();
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
        std::atexit([] { std::remove(BenchFile().c_str()); });
        return p;
    }();
    return path;
}

int64_t FileBytes() {
    CMp3File f;
    f.Open(BenchFile());
    return f.FileSize();
}

void BM_PlainRead(benchmark::State& state) {
    std::vector<char> buf(65536);
    for (auto _ : state) {
        const int fd = ::open(BenchFile().c_str(), O_RDONLY);
        // Only the last byte of each chunk is touched, so the time is that of the read calls and
        // not of a loop over the bytes.
        uint64_t sum = 0;
        ssize_t n;
        while ((n = ::read(fd, buf.data(), buf.size())) > 0) sum += uint8_t(buf[size_t(n) - 1]);
        ::close(fd);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes());
}

void BM_ScanAllFrames(benchmark::State& state) {
    for (auto _ : state) {
        Mp3Result r{};
        Mp3Texts t;
        ScanFile(BenchFile(), 0, true, false, nullptr, r, t);
        benchmark::DoNotOptimize(r.frames);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes());
}

// A full scan of the tagged file without the report, with it, and with the music CRC.
void ScanTagged(benchmark::State& state, const IntegrityOptions* options) {
    // Null options select the plain scan. Result, texts and report are new in each iteration, so
    // no scan starts from what an earlier one left.
    for (auto _ : state) {
        Mp3Result r{};
        Mp3Texts t;
        IntegrityReport report;
        if (options) {
            ScanFileWithIntegrity(TaggedBenchFile(), 0, true, false, nullptr, r, t, *options,
                                  report);
        } else {
            ScanFile(TaggedBenchFile(), 0, true, false, nullptr, r, t);
        }
        benchmark::DoNotOptimize(report.musicCrc);
    }
    CMp3File f;
    f.Open(TaggedBenchFile());
    state.SetBytesProcessed(int64_t(state.iterations()) * f.FileSize());
}

void BM_TaggedScan(benchmark::State& state) { ScanTagged(state, nullptr); }

void BM_TaggedScanWithReport(benchmark::State& state) {
    const IntegrityOptions options;
    ScanTagged(state, &options);
}

void BM_TaggedScanVerified(benchmark::State& state) {
    IntegrityOptions options;
    // The other options stay as in BM_TaggedScanWithReport, so the difference between the two
    // times is the cost of this check.
    options.checkMusicCrc = true;
    ScanTagged(state, &options);
}

void BM_ScanFirst1000Frames(benchmark::State& state) {
    for (auto _ : state) {
        Mp3Result r{};
        Mp3Texts t;
        ScanFile(BenchFile(), 1000, false, false, nullptr, r, t);
        benchmark::DoNotOptimize(r.frames);
    }
    // Counts scans, not bytes: the frame limit ends the scan after 1000 of the 15000 frames, and a
    // rate over the whole file size would be far too high.
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_ProcessFramesInMemory(benchmark::State& state) {
    const std::vector<uint8_t> data = SynthesizeStream();
    for (auto _ : state) {
        // A new object per iteration starts each walk at the first frame. With no file to open or
        // read, this is the cost of the frame walk alone.
        CMp3File f;
        f.OpenMemory(data.data(), data.size());
        Mp3Result r{};
        f.ProcessFrames(r, -1, nullptr);
        benchmark::DoNotOptimize(r.frames);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// The same walk feeding an integrity scan, and the report put together.
void BM_ProcessFramesWithIntegrity(benchmark::State& state) {
    const std::vector<uint8_t> data = SynthesizeStream();
    for (auto _ : state) {
        CMp3File f;
        f.OpenMemory(data.data(), data.size());
        // Has to exist before ProcessFrames, since that walk feeds it. Finish comes last because
        // it needs the filled result and the texts made from it.
        CIntegrityScan scan(f);
        Mp3Result r{};
        f.ProcessFrames(r, -1, nullptr);
        Mp3Texts t;
        MakeTexts(t, r, false);
        const IntegrityReport report = scan.Finish(r, t, IntegrityOptions{});
        benchmark::DoNotOptimize(report.exact.audioFrames);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// Real encoder output: the distinct encodes of bench/make_library.sh (CBR, VBR, ABR, MPEG-2,
// mono; DIR/.enc/*.mp3 with TAVLERO_BENCH_LIBRARY=DIR), each scanned in full with its report
// from the page cache, as tavlero-scan --all-frames scans them.
void BM_LibraryScanWithReport(benchmark::State& state) {
    const char* dir = std::getenv("TAVLERO_BENCH_LIBRARY");
    std::vector<std::string> files;
    int64_t bytes = 0;
    if (dir) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(dir) + "/.enc")) {
            if (entry.path().extension() != ".mp3") continue;
            files.push_back(entry.path().string());
            // Summed before the timed loop; one iteration scans each file once, so this is the
            // byte count per iteration.
            bytes += int64_t(entry.file_size());
        }
    }
    if (files.empty()) {
        state.SkipWithError("TAVLERO_BENCH_LIBRARY names no library (bench/make_library.sh)");
        return;
    }
    for (auto _ : state) {
        for (const std::string& path : files) {
            Mp3Result r{};
            Mp3Texts t;
            IntegrityReport report;
            ScanFileWithIntegrity(path, 0, true, false, nullptr, r, t, IntegrityOptions{}, report);
            benchmark::DoNotOptimize(report.exact.audioFrames);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// The same stream with every fifth header broken: a resync per five frames.
void BM_ResyncEveryFifthFrame(benchmark::State& state) {
    std::vector<uint8_t> data = SynthesizeStream();
    size_t frames = 0;
    for (size_t pos = 0; pos + 4 <= data.size();) {
        const uint32_t word = (uint32_t(data[pos]) << 24) | (uint32_t(data[pos + 1]) << 16) |
                              (uint32_t(data[pos + 2]) << 8) | data[pos + 3];
        // The word is read before the header is damaged, so the step to the next frame uses the
        // true length. A length of 0 means no header and ends the loop, as pos would no longer
        // advance.
        const int length = FrameLengthOfWord(word);
        if (length == 0) break;
        // Zeroing the first byte destroys the sync word and leaves the frame's size alone. Frames
        // 5, 10, up to 15000 are hit, 3000 in all.
        if (++frames % 5 == 0) data[pos] = 0;
        pos += size_t(length);
    }
    int syncErrors = 0;
    for (auto _ : state) {
        CMp3File f;
        f.OpenMemory(data.data(), data.size());
        Mp3Result r{};
        f.ProcessFrames(r, -1, nullptr);
        // Each iteration walks the same bytes, so the last value stands for them all.
        syncErrors = r.syncErrors;
        benchmark::DoNotOptimize(r.frames);
    }
    state.counters["syncErrors"] = syncErrors;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

}  // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAllFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaggedScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaggedScanWithReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaggedScanVerified)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFirst1000Frames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessFramesInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessFramesWithIntegrity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResyncEveryFifthFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryScanWithReport)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
