// The list's spectrum pass: the pool analysing a batch of files on 1, 2, 4, ... threads up to
// one per core, wall clock. Files as for bench_cutoff_analysis: TAVLERO_SPECTRUM_FILES (paths
// separated by ':'), else copies of a 60-second noise-and-tones encode made with sox and lame
// under /tmp, one per core so every thread has work. x_realtime is seconds of audio analysed
// per second of wall clock; against the one-thread figure it shows how the pass scales.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/audio_bench_file.h"
#include "scan/spectrum_pool.h"
#include "spectrum/spectrum_analysis.h"

namespace {

int Cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::vector<std::string> BenchFiles() {
    std::vector<std::string> files = NamedSpectrumBenchFiles();
    if (!files.empty()) return files;
    const std::string mp3 = MadeSpectrumBenchFile();
    if (mp3.empty()) return files;
    // The same file once per core: the page cache holds it, so the decoding is what is timed.
    files.assign(static_cast<std::size_t>(Cores()), mp3);
    return files;
}

// Counts the files the pool finished; the bench waits for the whole batch.
class CBatchCounter {
public:
    CSpectrumPool::Measure Measure() {
        return [this](const SpectrumJob& job, const std::function<bool()>& goOn) {
            SpectrumDone done = MeasureSpectrum(job, goOn);
            {
                std::lock_guard lock(m_mutex);
                ++m_done;
            }
            m_changed.notify_all();
            return done;
        };
    }
    void WaitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_done >= count; });
        m_done = 0;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_done = 0;
};

void BM_SpectrumPass(benchmark::State& state) {
    const auto files = BenchFiles();
    if (files.empty()) {
        state.SkipWithError("no files to analyse");
        return;
    }
    double batchSeconds = 0;
    for (const auto& file : files) {
        const SpectrumAnalysis analysis = AnalyseSpectrumFile(file);
        if (!analysis.decoded) {
            state.SkipWithError(("does not decode: " + file).c_str());
            return;
        }
        batchSeconds += static_cast<double>(analysis.samples) / analysis.sampleRate;
    }
    CBatchCounter counter;
    CSpectrumPool pool(static_cast<int>(state.range(0)), counter.Measure());
    std::vector<SpectrumJob> jobs;
    for (std::size_t i = 0; i < files.size(); ++i)
        jobs.push_back(SpectrumJob{i + 1, files[i], 320, 44100, 0});
    double audioSeconds = 0;
    for (auto _ : state) {
        pool.Start(jobs);
        counter.WaitFor(jobs.size());
        audioSeconds += batchSeconds;
    }
    state.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

void ThreadCounts(benchmark::internal::Benchmark* bench) {
    for (int threads = 1; threads < Cores(); threads *= 2) bench->Arg(threads);
    bench->Arg(Cores());
}
BENCHMARK(BM_SpectrumPass)->Apply(ThreadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
