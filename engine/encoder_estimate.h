#pragma once
// Which encoder most likely made a file, whether it ends whole, and how good it is.

#include <string>

#include "engine/mp3_result.h"

// A mark found in the stream decides; otherwise a fixed decision tree over the statistics.
std::string EstimateEncoder(const Mp3Result& result);

// In French words, the mark or the branch of the decision tree that gave EstimateEncoder's
// answer for the same record.
std::string EncoderEvidence(const Mp3Result& result);

// "yes", "no" or "maybe": whether the file ends with a whole frame.
std::string CompleteText(const std::string& encoder, const Mp3Result& result);

// 0 bad, 1 fair, 2 good.
int GradeQuality(const std::string& encoder, const std::string& modeText, const Mp3Result& result,
                 bool monoQuality);

// Sum of the ten tail bytes as unsigned values (0 to 2550).
int TailSum(const Mp3Result& result);
