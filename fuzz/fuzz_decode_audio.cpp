// libFuzzer target: the spectrum's decoder path over arbitrary bytes, with a small spectrogram,
// and the verdict on what it measured.

#include <cstddef>
#include <cstdint>

#include "spectrum/cutoff_verdict.h"
#include "spectrum/spectrum_analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SpectrumOptions options;
    options.gridColumns = 8;
    options.gridRows = 16;
    int calls = 0;
    options.progress = [&calls](double share) {
        return share >= 0.0 && share <= 1.0 && ++calls < 1000;
    };
    const SpectrumAnalysis analysis = AnalyseSpectrumMemory(data, size, options);
    JudgeSpectrum(analysis, ExpectedCutoffHz(128, analysis.sampleRate, 0));
    return 0;
}
