#pragma once
// The spectrogram drawn as a picture: time across, 0 Hz to the Nyquist frequency up, one pixel a
// cell of the grid, levels from -120 to 0 dB in a palette that reads in grey as well, the kHz
// on the left, the palette's legend on the right, a solid line at the measured cut-off and a
// dashed one at the expected cut-off. No Qt: the scanner writes it as it is, the details window
// wraps the same bytes.

#include <optional>

#include "spectrum/rgb_picture.h"
#include "spectrum/spectrum_analysis.h"

// The grid the scanner and the details window both ask for, so that their pictures agree.
inline constexpr int kSpectrogramColumns = 768;
inline constexpr int kSpectrogramRows = 384;

struct SpectrogramMarks {
    long sampleRate = 0;
    std::optional<double> measuredCutoffHz;
    std::optional<double> expectedCutoffHz;
    // Whether the file has been decoded to its end. Until then the grid's columns past its
    // filled ones are drawn as not yet known; once it has, the filled columns are spread over
    // the whole width (a file shorter than a frame a column fills only some).
    bool complete = true;
};

// Where the parts are, in pixels from the picture's top left.
struct SpectrogramLayout {
    int width = 0, height = 0;
    int plotLeft = 0, plotTop = 0, plotWidth = 0, plotHeight = 0;  // one pixel a grid cell
    int legendLeft = 0, legendWidth = 0;                           // as high as the plot
};

SpectrogramLayout LayoutSpectrogram(int columns, int rows);

// The grid row (0 the lowest) that holds a frequency, as the grid's rows split the FFT's bins.
int SpectrogramRowOfHz(double hz, long sampleRate, int rows);

// The colours of the parts that are not levels.
inline constexpr Rgb kPictureBackground{255, 255, 255};
inline constexpr Rgb kPictureInk{0, 0, 0};
inline constexpr Rgb kPicturePending{200, 200, 200};
inline constexpr Rgb kMeasuredCutoffLine{0, 230, 255};
inline constexpr Rgb kExpectedCutoffLine{255, 255, 255};

RgbPicture RenderSpectrogram(const SpectrogramGrid& grid, const SpectrogramMarks& marks);

// The finished picture of an analysis: its grid with the measured cut-off (when a cliff was
// found) and the expected one (when above 0).
RgbPicture RenderAnalysedSpectrogram(const SpectrumAnalysis& analysis, double expectedCutoffHz);
