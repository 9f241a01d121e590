// The spectrum's analysis (decode, FFT, average, cliff) of whole MP3 files, one core.
// Files: TAVLERO_SPECTRUM_FILES (paths separated by ':'), else a 60-second noise-and-tones
// encode made with sox and lame under /tmp. The counter x_realtime is seconds of audio
// analysed per second of one core. bench/cutoff_compare.sh sets it beside ffmpeg's decode.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "spectrum/spectrum_analysis.h"

namespace {

std::vector<std::string> BenchFiles() {
    std::vector<std::string> files;
    if (const char* list = std::getenv("TAVLERO_SPECTRUM_FILES")) {
        std::istringstream in(list);
        for (std::string path; std::getline(in, path, ':');)
            if (!path.empty()) files.push_back(path);
        return files;
    }
    const std::string wav = "/tmp/tavlero-bench-spectrum.wav",
                      mp3 = "/tmp/tavlero-bench-spectrum.mp3";
    const std::string make = "test -s " + mp3 + " || (sox -q -n -r 44100 -b 16 -c 2 " + wav +
                             " synth 60 whitenoise sine 440 vol 0.3 && lame --quiet -b 320 " + wav +
                             " " + mp3 + " && rm -f " + wav + ")";
    if (std::system(make.c_str()) == 0) files.push_back(mp3);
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
