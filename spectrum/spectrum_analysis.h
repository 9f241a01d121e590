#pragma once
// The spectrum of one MPEG audio file: decoded a block at a time into the averaged power
// spectrum, its cliff and, when asked for, the spectrogram's grid. A caller on a worker thread
// sees the progress and may stop the analysis.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "spectrum/cliff.h"
#include "spectrum/spectrum_accumulator.h"

struct SpectrumOptions {
    // The spectrogram's size; 0 for no picture.
    int gridColumns = 0;
    int gridRows = 0;
    // Called now and then with the share decoded (0..1, an estimate); returning false stops.
    std::function<bool(double)> progress;
    // Called after each decoded block, before `progress`, with what was gathered so far: for a
    // picture that fills as the file decodes.
    std::function<void(const CSpectrumAccumulator&)> decodedBlock;
};

struct SpectrumAnalysis {
    bool decoded = false;  // false: error says why
    bool stopped = false;  // the progress callback asked to stop
    std::string error;
    long sampleRate = 0;
    std::int64_t samples = 0;
    int framesAnalysed = 0;
    int framesSkipped = 0;  // near silence
    SpectrumCliff cliff;
    std::vector<double> averageDb;  // kSpectrumBins levels, 0 Hz to Nyquist
    SpectrogramGrid grid;

    double BinHz() const { return sampleRate / static_cast<double>(kSpectrumFftSize); }
};

SpectrumAnalysis AnalyseSpectrumFile(const std::string& path, const SpectrumOptions& options = {});
SpectrumAnalysis AnalyseSpectrumMemory(const std::uint8_t* data, std::size_t size,
                                       const SpectrumOptions& options = {});

// Empty when the decoder's and the FFT's libraries can be loaded (they are opened on first use);
// else why not, e.g. "cannot load libmpg123.so.0: ...".
std::string SpectrumLibrariesProblem();
