/*
 * Decodes a file for its spectrogram and hands pictures to a callback while the decode runs, then
 * one last update with the summary. AnalyseSpectrumFile drives the work through two callbacks:
 * progress records the share done and passes on a stop request, decodedBlock renders and posts
 * what has been gathered so far. Both work on local variables of DecodeDetailsSpectrum.
 */
#include "details/details_spectrum.h"

#include <chrono>

#include "spectrum/spectrogram_picture.h"
#include "spectrum/spectrum_analysis.h"

void DecodeDetailsSpectrum(const std::string& path, const Mp3Result& result, int lowpassHz,
                           const std::function<void(DetailsSpectrumUpdate)>& post,
                           const std::function<bool()>& stopped) {
    using Clock = std::chrono::steady_clock;
    // The same expectation as the scanner's --spectrum; the scan's rate until the decoder's is
    // known.
    SpectrogramMarks marks;
    marks.sampleRate = result.sampleRate;
    marks.complete = false;
    const double early = ExpectedCutoffHz(result.avgBitrate, result.sampleRate, lowpassHz);
    if (early > 0) marks.expectedCutoffHz = early;

    double share = 0.0;
    // Starting the clock here means the first partial picture waits a full interval too, so a file
    // decoded in under 100 ms posts only its final update.
    Clock::time_point lastPost = Clock::now();
    SpectrumOptions options;
    options.gridColumns = kSpectrogramColumns;
    options.gridRows = kSpectrogramRows;
    options.progress = [&](double s) {
        share = s;
        return !stopped();
    };
    options.decodedBlock = [&](const CSpectrumAccumulator& soFar) {
        const Clock::time_point now = Clock::now();
        if (now - lastPost < std::chrono::milliseconds(kSpectrumPostIntervalMs) || stopped())
            return;
        lastPost = now;
        DetailsSpectrumUpdate update;
        update.picture = RenderSpectrogram(soFar.Grid(), marks);
        update.share = share;
        post(std::move(update));
    };
    const SpectrumAnalysis analysis = AnalyseSpectrumFile(path, options);
    // Checked twice because a stop may arrive after the last block, when the analysis itself no
    // longer notices it. A failed decode does go on: its error travels in the summary.
    if (analysis.stopped || stopped()) return;

    const long rate = result.sampleRate > 0 ? result.sampleRate : analysis.sampleRate;
    DetailsSpectrumUpdate update;
    update.finished = true;
    update.share = 1.0;
    SpectrumSummary& s = update.summary;
    // Worked out again rather than reusing the early value, since the rate may only now be known
    // from the decoder.
    s.expectedCutoffHz = ExpectedCutoffHz(result.avgBitrate, rate, lowpassHz);
    s.judgement = JudgeSpectrum(analysis, s.expectedCutoffHz);
    s.decoded = analysis.decoded;
    s.error = analysis.error;
    s.sampleRate = analysis.sampleRate;
    s.framesAnalysed = analysis.framesAnalysed;
    // Left at its default unless a cliff was found in a decoded file.
    if (analysis.decoded && analysis.cliff.found) s.cutoffHz = analysis.cliff.cutoffHz;
    s.cliffDb = analysis.cliff.depthDb;
    s.expectedFromTag = lowpassHz > 0;
    s.bitrateKbps = result.avgBitrate;
    update.picture = RenderAnalysedSpectrogram(analysis, s.expectedCutoffHz);
    post(std::move(update));
}
