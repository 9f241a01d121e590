// The spectrum's analysis (decode, FFT, average, cliff) of whole MP3 files, one core.
// Files: TAVLERO_SPECTRUM_FILES (paths separated by ':'), else a 60-second noise-and-tones
// encode made with sox and lame under /tmp. The counter x_realtime is seconds of audio
// analysed per second of one core. bench/cutoff_compare.sh sets it beside ffmpeg's decode.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench/audio_bench_file.h"
#include "spectrum/spectrum_analysis.h"

namespace {

std::vector<std::string> BenchFiles() {
    std::vector<std::string> files = NamedSpectrumBenchFiles();
    if (files.empty()) {
        if (std::string made = MadeSpectrumBenchFile(); !made.empty()) files.push_back(made);
    }
    return files;
}

void BM_SpectrumOfFiles(benchmark::State& state) {
    const auto files = BenchFiles();
    if (files.empty()) {
        state.SkipWithError("no files to analyse");
        return;
    }
    double audioSeconds = 0;
    for (auto _ : state) {
        for (const auto& file : files) {
            const SpectrumAnalysis analysis = AnalyseSpectrumFile(file);
            if (!analysis.decoded) {
                state.SkipWithError(("does not decode: " + file).c_str());
                return;
            }
            audioSeconds += static_cast<double>(analysis.samples) / analysis.sampleRate;
            benchmark::DoNotOptimize(analysis.cliff.cutoffHz);
        }
    }
    state.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpectrumOfFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
