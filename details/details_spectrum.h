#pragma once
// The spectrum part of the details worker: after the scan it decodes the file, posts the
// spectrogram as it fills (columns from left to right) and at the end the finished picture with
// the figures the verdict's texts come from. A stop request ends the decode within a block.

#include <functional>

#include "details/spectrum_content.h"
#include "engine/mp3_result.h"
#include "platform/messages.h"
#include "spectrum/rgb_picture.h"

struct DetailsSpectrumUpdate {
    static constexpr int kMessage = UWM_DETAILSUPDATE;
    RgbPicture picture;     // drawn as far as the file is decoded
    double share = 0.0;     // of the file decoded, an estimate
    bool finished = false;  // the last update: the summary is filled in
    SpectrumSummary summary;
};

// How often, at most, a picture that is still filling is posted.
inline constexpr int kSpectrumPostIntervalMs = 100;

// Decodes the file at `path` whose scan gave `result` (and `lowpassHz`, the LAME tag's, 0 for
// none). Posts through `post`; `stopped` is asked between blocks. Nothing is posted once stopped.
void DecodeDetailsSpectrum(const std::string& path, const Mp3Result& result, int lowpassHz,
                           const std::function<void(DetailsSpectrumUpdate)>& post,
                           const std::function<bool()>& stopped);
