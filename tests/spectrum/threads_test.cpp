// The same cut-off on one thread and on several at once, and from run to run: the analysis
// shares nothing between calls.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "spectrum/spectrum_analysis.h"
#include "tests/spectrum/encoder_facts.h"

TEST(SpectrumThreads, SameCutOffOnOneAndOnSeveralThreads) {
    const std::vector<std::string> files = {"tones441-cbr320.mp3", "pluck480-96-to-V0.mp3",
                                            "cymbal441-v2.mp3", "tones480-aac-to-320.mp3"};
    std::vector<SpectrumAnalysis> alone;
    for (const auto& f : files) alone.push_back(AnalyseSpectrumFile(SpectrumSetDir() + "/" + f));
    // Twice as many runs as files, so threads i and i + 4 analyse the same file and may overlap.
    std::vector<SpectrumAnalysis> together(files.size() * 2);
    std::vector<std::thread> threads;
    // The vector already has its full size and each thread writes its own element, so no lock is
    // needed. The index is captured by value because the loop moves on while the threads run.
    for (std::size_t i = 0; i < together.size(); ++i)
        threads.emplace_back([&, i] {
            together[i] = AnalyseSpectrumFile(SpectrumSetDir() + "/" + files[i % files.size()]);
        });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < together.size(); ++i) {
        const SpectrumAnalysis& one = alone[i % files.size()];
        // Without this check, two failed analyses could compare as equal.
        ASSERT_TRUE(one.decoded) << files[i % files.size()];
        EXPECT_EQ(together[i].cliff.cutoffHz, one.cliff.cutoffHz) << files[i % files.size()];
        EXPECT_EQ(together[i].averageDb, one.averageDb) << files[i % files.size()];
    }
}
