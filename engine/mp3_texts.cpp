/*
 * Turns a scan result into display strings and a quality grade. MakeTexts fills the caller's
 * record in one pass, with the small formatters above it supplying mode, duration and size. The
 * encoder estimate has to come before the completeness text, the grade and the type suffix, which
 * are derived from it; the grade also takes the mode text.
 */
#include "engine/mp3_texts.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/encoder_estimate.h"

std::string ModeText(int mode) {
    switch (mode) {
        case 0:
            return "stereo";
        case 1:
            return "joint stereo";
        case 2:
            return "dual channel";
        case 3:
            return "mono";
        default:
            return std::string();
    }
}

std::string DurationText(double seconds) {
    if (!(seconds > 0.0)) seconds = 0.0;  // negative and NaN read as nothing
    // Half the int64 range keeps the cast below defined for infinity and huge values.
    const double maxSeconds = double(std::numeric_limits<int64_t>::max() / 2);
    if (seconds > maxSeconds) seconds = maxSeconds;
    const int64_t s = int64_t(seconds);
    // Hours go on past 23: a recording of a day and an hour reads 25:00:00.
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    std::string out = text;
    if (s < 10) {
        // The small addend makes up for binary rounding: 2.3 - 2 times 10 comes out just under 3
        // and would be cut to 2. It can also lift 9.999999999 to 10, hence the clamp to one digit.
        int tenths = int((seconds - double(s)) * 10.0 + 1e-9);
        if (tenths > 9) tenths = 9;
        out += '.';
        out += char('0' + tenths);
    }
    return out;
}

std::string SizeText(int64_t size) {
    const std::string digits = std::to_string(size);
    const size_t n = digits.size();
    // Where the separators go: before the last three digits, and before the three in
    // front of those; never a third one.
    const size_t first = size > 999 ? n - 3 : std::string::npos;
    // For 1234567, n is 7, first is 4 and second is 1, giving 1,234,567. An unused position is
    // npos, which i never reaches.
    const size_t second = size > 999999 ? n - 6 : std::string::npos;
    std::string out;
    out.reserve(n + 2);
    for (size_t i = 0; i < n; ++i) {
        if (i == first || i == second) out += ',';
        out += digits[i];
    }
    return out;
}

void MakeTexts(Mp3Texts& t, const Mp3Result& r, bool monoQuality) {
    t.modeText = ModeText(r.mode);
    t.durationText = DurationText(r.duration);
    t.vbrText = r.vbr ? "yes" : "no";
    t.indexText = r.cueSheet ? "yes" : "no";
    t.typeText = r.lsf == 0 ? "mpeg 1 layer " : "mpeg 2 layer ";
    t.typeText.append(size_t(r.layer > 0 ? r.layer : 0), 'I');
    t.framesText = std::to_string(r.frames);
    if (r.allFramesRead == 0) t.framesText += '+';

    if (r.frames == 0) {
        t.scalefacUse = "not used";
    } else {
        // Zero channels count as two.
        const int64_t channels = r.channels == 0 ? 2 : r.channels;
        const int64_t granules = r.lsf == 0 ? 2 : 1;
        const int64_t denominator = int64_t(r.frames) * channels * granules;
        // Integer percent of all granules: 500 MPEG-1 stereo frames make 2000, so 30 set granules
        // read "1%", while 19 truncate to 0 and read "not used".
        const int64_t p = denominator != 0 ? int64_t(r.scalefacScale) * 100 / denominator : 0;
        t.scalefacUse = p == 0 ? "not used" : std::to_string(p) + "%";
    }

    switch (r.emphasis) {
        case 0:
            t.emphasisText = "non ";
            break;
        case 1:
            t.emphasisText = "50/15ms";
            break;
        default:
            t.emphasisText = "CCITT";
            break;
    }

    t.encoder = EstimateEncoder(r);
    if (t.encoder.find("RCA") != std::string::npos) t.typeText += " (mp3pro)";
    t.sizeText = SizeText(r.fileSize);
    t.completeText = CompleteText(t.encoder, r);
    t.frequencyText = std::to_string(r.sampleRate);
    t.reservoirText = std::to_string(r.maxReservoir);
    t.bitrateText = std::to_string(r.avgBitrate);
    t.syncErrorsText = std::to_string(r.syncErrors);
    t.quality = GradeQuality(t.encoder, t.modeText, r, monoQuality);
}
