#pragma once
// The text form of a scan result: fifteen display texts and the quality grade.

#include <string>

#include "engine/mp3_result.h"

struct Mp3Texts {
    std::string encoder;
    std::string durationText;
    std::string modeText;
    std::string scalefacUse;
    std::string emphasisText;
    std::string bitrateText;
    std::string typeText;
    std::string sizeText;
    std::string framesText;
    std::string frequencyText;
    std::string reservoirText;
    std::string completeText;
    std::string vbrText;
    std::string indexText;
    std::string syncErrorsText;
    int quality = -1;  // 0 bad, 1 fair, 2 good; -1 never scanned
};

void MakeTexts(Mp3Texts& texts, const Mp3Result& result, bool monoQuality);

// hh:mm:ss; hours go on past 23 (25:00:00); below ten seconds a tenths digit follows
// ("00:00:05.0").
std::string DurationText(double seconds);

// "stereo", "joint stereo", "dual channel", "mono"; empty for any other value.
std::string ModeText(int mode);

// Decimal with "," before the last three digits above 999 and before the three in front of
// those above 999,999; no third separator (1234567890 reads 1234,567,890).
std::string SizeText(int64_t size);
