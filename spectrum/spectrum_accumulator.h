#pragma once
// The short-time power spectrum of a mono signal: 4096-point Hann windows every 2048 samples,
// averaged over the frames that are not near silence, and optionally a spectrogram grid of a
// size the caller chooses. Memory is the same whatever the signal's length.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int kSpectrumFftSize = 4096;
inline constexpr int kSpectrumHop = 2048;
inline constexpr int kSpectrumBins = kSpectrumFftSize / 2 + 1;
// A frame whose mean square is below this (-70 dB of full scale) is left out of the average: in
// a fade or a pause only the encoder's noise floor is left, which says nothing of its cut-off.
inline constexpr double kSilentFrameMeanSquare = 1e-7;
// Levels are in dB against a full-scale sine's peak bin; nothing lower than this is kept.
inline constexpr double kSpectrumFloorDb = -140.0;

// Time across (columns), 0 Hz to Nyquist up (rows, row 0 the lowest band), each cell the mean
// power of its frames and bins in dB, no lower than kSpectrumFloorDb.
struct SpectrogramGrid {
    int columns = 0;
    int rows = 0;
    // The columns from the left up to the last that holds a frame: fewer than `columns` while
    // the signal is still being added, or for a signal shorter than a frame a column.
    int filledColumns = 0;
    std::vector<float> db;  // columns * rows, column after column
    float At(int column, int row) const {
        return db[static_cast<std::size_t>(column) * rows + row];
    }
};

class CSpectrumAccumulator {
public:
    // gridColumns or gridRows 0: no grid. expectedSamples spreads the frames over the grid's
    // columns (frames past it go to the last column); 0 when unknown puts a frame per column.
    CSpectrumAccumulator(int gridColumns = 0, int gridRows = 0, std::int64_t expectedSamples = 0);
    ~CSpectrumAccumulator();
    CSpectrumAccumulator(const CSpectrumAccumulator&) = delete;
    CSpectrumAccumulator& operator=(const CSpectrumAccumulator&) = delete;

    void Add(const float* samples, std::size_t count);

    int FramesAnalysed() const { return m_framesAnalysed; }
    int FramesSkipped() const { return m_framesSkipped; }
    // The average power per bin (kSpectrumBins values) in dB; all kSpectrumFloorDb when no
    // frame was analysed.
    std::vector<double> AverageDb() const;
    SpectrogramGrid Grid() const;

    // Power of bin k (0..kSpectrumBins-1) of one Hann-windowed frame, as the average uses it,
    // against a full-scale sine's peak: for the reference computation in the tests.
    static double ReferencePowerScale();

private:
    void AnalyseFrame();

    struct Fft;
    std::unique_ptr<Fft> m_fft;
    std::vector<float> m_window;
    std::vector<float> m_frame;  // the last kSpectrumFftSize samples
    std::size_t m_filled = 0;
    std::vector<float> m_windowed;
    std::vector<double> m_powerSum;
    std::vector<float> m_framePower;
    int m_framesAnalysed = 0;
    int m_framesSkipped = 0;

    int m_gridColumns = 0;
    int m_gridRows = 0;
    double m_framesPerColumn = 1.0;
    std::int64_t m_frameIndex = 0;
    std::vector<double> m_gridSum;
    std::vector<int> m_gridFrames;
};

// Level in dB of a power against a full-scale sine's peak bin, floored.
double PowerToDb(double power);
