// The music CRC's checksum over a buffer that stays in the cache and one that does not.
// Run: build/<dir>/bench/bench_crc (configure with -DTAVLERO_BENCH=ON, best in Release).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/crc16.h"

namespace {

std::vector<uint8_t> Buffer(size_t size) {
    std::vector<uint8_t> out(size);
    uint32_t seed = 15;
    for (uint8_t& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return out;
}

void BM_Crc16Arc(benchmark::State& state) {
    const std::vector<uint8_t> data = Buffer(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Crc16Arc(data));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_Crc16ArcBytewise(benchmark::State& state) {
    const std::vector<uint8_t> data = Buffer(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Crc16ArcBytewise(data));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_Crc16Arc)->Arg(64 << 10)->Arg(16 << 20);
BENCHMARK(BM_Crc16ArcBytewise)->Arg(64 << 10);
BENCHMARK_MAIN();
