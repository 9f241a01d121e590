/*
 * Cuts a stream of samples into half-overlapping windowed frames and sums the power of their bins,
 * once for the average spectrum and once for the spectrogram grid. Add collects samples and calls
 * AnalyseFrame whenever the frame buffer is full; AverageDb and Grid are const and turn the
 * running sums into dB, so they can be read at any point between calls to Add. Powers are averaged
 * before the logarithm is taken.
 */
#include "spectrum/spectrum_accumulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "spectrum/audio_libraries.h"

// Without the FFT's library no frame is analysed (AnalyseSpectrum* says why before it starts).
struct CSpectrumAccumulator::Fft {
    const KissFftCalls* lib = KissFftLibrary();
    // `lib` has to stay declared above cfg, whose initialiser uses it. A null cfg makes
    // AnalyseFrame return before it counts anything.
    kiss_fftr_cfg cfg = lib ? lib->kiss_fftr_alloc(kSpectrumFftSize, 0, nullptr, nullptr) : nullptr;
    std::vector<kiss_fft_cpx> out = std::vector<kiss_fft_cpx>(kSpectrumBins);
    ~Fft() { kiss_fftr_free(cfg); }
};

double CSpectrumAccumulator::ReferencePowerScale() {
    // A sine of amplitude 1 gives |X| = sum(window) / 2 = N / 4 at its bin.
    const double peak = kSpectrumFftSize / 4.0;
    // 1024 squared, 1048576: a sine of amplitude 1 centred on a bin then reads 0 dB in PowerToDb.
    return peak * peak;
}

double PowerToDb(double power) {
    const double scaled = power / CSpectrumAccumulator::ReferencePowerScale();
    // Written as a negation so that NaN takes the floor along with 0.
    if (!(scaled > 0.0)) return kSpectrumFloorDb;
    return std::max(kSpectrumFloorDb, 10.0 * std::log10(scaled));
}

CSpectrumAccumulator::CSpectrumAccumulator(int gridColumns, int gridRows,
                                           std::int64_t expectedSamples)
    : m_fft(std::make_unique<Fft>()),
      m_window(kSpectrumFftSize),
      m_frame(kSpectrumFftSize),
      m_windowed(kSpectrumFftSize),
      m_powerSum(kSpectrumBins, 0.0),
      m_framePower(kSpectrumBins) {
    // Periodic Hann window.
    for (int i = 0; i < kSpectrumFftSize; ++i)
        m_window[i] =
            static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kSpectrumFftSize));
    if (gridColumns > 0 && gridRows > 0) {
        m_gridColumns = gridColumns;
        // More rows than bins would leave rows that no bin falls into.
        m_gridRows = std::min(gridRows, kSpectrumBins);
        const std::size_t cells = static_cast<std::size_t>(m_gridColumns) * m_gridRows;
        m_gridSum.assign(cells, 0.0);
        m_gridFrames.assign(static_cast<std::size_t>(m_gridColumns), 0);
        if (expectedSamples > 0) {
            // Full frames in the signal, so that the last column is the last frames'.
            const double frames =
                expectedSamples < kSpectrumFftSize
                    ? 1.0
                    : static_cast<double>((expectedSamples - kSpectrumFftSize) / kSpectrumHop + 1);
            // Four minutes at 44100 Hz make 5166 frames, 6.73 for each of 768 columns. With fewer
            // frames than columns the 1.0 holds: a column takes one frame and the rest stay
            // unfilled.
            m_framesPerColumn = std::max(1.0, frames / m_gridColumns);
        }
    }
}

CSpectrumAccumulator::~CSpectrumAccumulator() = default;

void CSpectrumAccumulator::Add(const float* samples, std::size_t count) {
    while (count > 0) {
        // Takes no more than the frame still lacks, so the result does not depend on how the
        // caller splits the signal. The first frame needs 4096 samples, each later one 2048 more;
        // a tail that does not complete a frame is not analysed.
        const std::size_t take = std::min(count, m_frame.size() - m_filled);
        std::copy(samples, samples + take, m_frame.begin() + static_cast<std::ptrdiff_t>(m_filled));
        m_filled += take;
        samples += take;
        count -= take;
        if (m_filled == m_frame.size()) {
            AnalyseFrame();
            // The second half becomes the next frame's first half.
            std::copy(m_frame.begin() + kSpectrumHop, m_frame.end(), m_frame.begin());
            m_filled = kSpectrumFftSize - kSpectrumHop;
        }
    }
}

void CSpectrumAccumulator::AnalyseFrame() {
    if (!m_fft->cfg) return;
    double meanSquare = 0.0;
    for (float s : m_frame) meanSquare += static_cast<double>(s) * s;
    meanSquare /= kSpectrumFftSize;
    const bool silent = meanSquare < kSilentFrameMeanSquare;
    const bool gridWanted = m_gridColumns > 0;
    if (silent)
        ++m_framesSkipped;
    else
        ++m_framesAnalysed;

    // Silent frames are still transformed when there is a grid, since quiet passages belong in the
    // picture though not in the average.
    if (!silent || gridWanted) {
        for (int i = 0; i < kSpectrumFftSize; ++i) m_windowed[i] = m_frame[i] * m_window[i];
        m_fft->lib->kiss_fftr(m_fft->cfg, m_windowed.data(), m_fft->out.data());
        for (int k = 0; k < kSpectrumBins; ++k) {
            const kiss_fft_cpx c = m_fft->out[k];
            m_framePower[k] = c.r * c.r + c.i * c.i;
        }
        if (!silent)
            for (int k = 0; k < kSpectrumBins; ++k) m_powerSum[k] += m_framePower[k];
    }
    if (gridWanted) {
        const int column =
            std::min(m_gridColumns - 1, static_cast<int>(m_frameIndex / m_framesPerColumn));
        double* cells = m_gridSum.data() + static_cast<std::size_t>(column) * m_gridRows;
        for (int k = 0; k < kSpectrumBins; ++k) {
            // With 384 rows, bins 0 to 5 fall into row 0 and bin 6 starts row 1. Grid's first and
            // last bins must match this split.
            const int row = std::min(m_gridRows - 1, static_cast<int>(static_cast<std::int64_t>(k) *
                                                                      m_gridRows / kSpectrumBins));
            cells[row] += m_framePower[k];
        }
        ++m_gridFrames[column];
    }
    // Silent frames count too, so that a frame's column follows its time in the signal.
    ++m_frameIndex;
}

std::vector<double> CSpectrumAccumulator::AverageDb() const {
    std::vector<double> db(kSpectrumBins, kSpectrumFloorDb);
    if (m_framesAnalysed == 0) return db;
    for (int k = 0; k < kSpectrumBins; ++k) db[k] = PowerToDb(m_powerSum[k] / m_framesAnalysed);
    return db;
}

SpectrogramGrid CSpectrumAccumulator::Grid() const {
    SpectrogramGrid grid;
    if (m_gridColumns == 0) return grid;
    grid.columns = m_gridColumns;
    grid.rows = m_gridRows;
    grid.db.assign(m_gridSum.size(), static_cast<float>(kSpectrumFloorDb));
    for (int c = 0; c < m_gridColumns; ++c) {
        if (m_gridFrames[c] == 0) continue;
        grid.filledColumns = c + 1;
        for (int r = 0; r < m_gridRows; ++r) {
            // Bins per row: the rows split the bins as evenly as integers allow.
            const int first = (r * kSpectrumBins + m_gridRows - 1) / m_gridRows;
            // Rounding up gives the first bin of the next row, the counterpart of the rounding
            // down in AnalyseFrame: for r = 0 and 384 rows, 2432 / 384 is 6, so row 0 has 6 bins.
            const int last = ((r + 1) * kSpectrumBins + m_gridRows - 1) / m_gridRows;
            const int bins = std::max(1, last - first);
            const std::size_t i = static_cast<std::size_t>(c) * m_gridRows + r;
            grid.db[i] = static_cast<float>(
                PowerToDb(m_gridSum[i] / (static_cast<double>(bins) * m_gridFrames[c])));
        }
    }
    return grid;
}
