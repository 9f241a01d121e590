/*
 * Decodes an MPEG stream block by block into the spectrum accumulator and gathers the average, the
 * cut-off and the grid into one result. The entry points for a file and for memory differ only in
 * how they open the decoder; Analyse does the rest, and reports a failure through the result's
 * error text.
 */
#include "spectrum/spectrum_analysis.h"

#include <algorithm>

#include "spectrum/audio_libraries.h"
#include "spectrum/mpeg_decoder.h"

namespace {

constexpr std::size_t kBlockSamples = 16384;

SpectrumAnalysis Analyse(CMpegDecoder& decoder, bool opened, const SpectrumOptions& options) {
    SpectrumAnalysis result;
    if (!opened) {
        result.error = decoder.Error().empty() ? "the file does not decode" : decoder.Error();
        return result;
    }
    result.sampleRate = decoder.SampleRate();
    // Checked before decoding, because without the FFT the accumulator would take all samples and
    // analyse no frame.
    if (!KissFftLibrary(&result.error)) return result;
    const std::int64_t expected = decoder.ExpectedSamples();
    CSpectrumAccumulator accumulator(options.gridColumns, options.gridRows, expected);
    std::vector<float> block(kBlockSamples);
    for (;;) {
        const std::size_t got = decoder.Read(block.data(), block.size());
        if (got == 0) break;
        accumulator.Add(block.data(), got);
        result.samples += static_cast<std::int64_t>(got);
        if (options.decodedBlock) options.decodedBlock(accumulator);
        if (options.progress) {  // once a block, about every 0.4 s of audio
            // The expected length can be an estimate, so the share is capped at 1; it stays 0 when
            // the length is unknown.
            const double share =
                expected > 0 ? std::min(1.0, static_cast<double>(result.samples) / expected) : 0.0;
            // A false return stops decoding. The figures gathered so far are still filled in
            // below, but `decoded` stays false.
            if (!options.progress(share)) {
                result.stopped = true;
                result.error = "stopped";
                break;
            }
        }
    }
    if (!result.stopped && !decoder.Error().empty()) result.error = decoder.Error();
    // A stream that gave samples before an error is still measured on what it gave.
    result.decoded = !result.stopped && result.samples > 0;
    if (!result.decoded && result.error.empty()) result.error = "the file holds no audio samples";
    result.framesAnalysed = accumulator.FramesAnalysed();
    result.framesSkipped = accumulator.FramesSkipped();
    result.averageDb = accumulator.AverageDb();
    // Without an analysed frame the average is the floor in every bin and has no edge to find.
    if (result.framesAnalysed > 0) result.cliff = FindCliff(result.averageDb, result.BinHz());
    result.grid = accumulator.Grid();
    if (options.progress && result.decoded) options.progress(1.0);
    return result;
}

}  // namespace

SpectrumAnalysis AnalyseSpectrumFile(const std::string& path, const SpectrumOptions& options) {
    CMpegDecoder decoder;
    const bool opened = decoder.OpenFile(path);
    return Analyse(decoder, opened, options);
}

SpectrumAnalysis AnalyseSpectrumMemory(const std::uint8_t* data, std::size_t size,
                                       const SpectrumOptions& options) {
    CMpegDecoder decoder;
    const bool opened = decoder.OpenMemory(data, size);
    return Analyse(decoder, opened, options);
}

std::string SpectrumLibrariesProblem() {
    std::string problem;
    // Reports the first library that fails to load, the decoder's before the FFT's; an empty
    // string means both loaded.
    if (!Mpg123Library(&problem)) return problem;
    if (!KissFftLibrary(&problem)) return problem;
    return {};
}
