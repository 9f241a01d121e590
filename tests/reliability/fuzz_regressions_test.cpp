// Every input a fuzz target ever found, and every seed it starts from, replayed the way the
// target runs it: a fault once found by the fuzzer stays mended in every normal test run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/replay.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* kind : {"regressions", "seeds"}) {
        const fs::path dir = fs::path(TAVLERO_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
    }
    return files;
}

std::vector<std::uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressions, EveryEngineInputScansWithoutFault) {
    const auto files = Inputs("fuzz_process_frames");
    EXPECT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const auto bytes = Bytes(file);
        fuzz_replay::ScanBytes(bytes.data(), bytes.size());
    }
}

// The integrity target starts from the walk's seeds (fuzz/run.sh) and keeps its own finds.
TEST(FuzzRegressions, EveryIntegrityInputListsItsProblemsInOrder) {
    auto files = Inputs("fuzz_integrity_scan");
    const auto walkSeeds = Inputs("fuzz_process_frames");
    files.insert(files.end(), walkSeeds.begin(), walkSeeds.end());
    for (const fs::path& file : files) {
        const auto bytes = Bytes(file);
        EXPECT_TRUE(fuzz_replay::IntegrityBytes(bytes.data(), bytes.size())) << file;
    }
}

TEST(FuzzRegressions, EveryDecoderInputDecodesWithoutFault) {
    const auto files = Inputs("fuzz_decode_audio");
    EXPECT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const auto bytes = Bytes(file);
        EXPECT_TRUE(fuzz_replay::DecodeBytes(bytes.data(), bytes.size())) << file;
    }
}

TEST(FuzzRegressions, EverySettingsInputLoadsAndWritesWhatReadsBack) {
    const auto files = Inputs("fuzz_settings_file");
    EXPECT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const auto bytes = Bytes(file);
        EXPECT_TRUE(fuzz_replay::SettingsBytes(bytes.data(), bytes.size())) << file;
    }
}

}  // namespace
