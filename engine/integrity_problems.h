#pragma once
// The problems of one file in French, each with its fixed kind, severity and offset, put in
// the report's order: most severe first, then by offset.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/integrity_report.h"

// What the report's figures alone do not hold, for the problems' texts.
struct ProblemFacts {
    std::string fileName;
    int layer = 3;
    bool allFramesRead = false;
    int64_t syncErrors = 0;
    int64_t junkBytes = 0;  // before the first frame, after any leading tag
    int64_t junkOffset = -1;
    int64_t truncatedBytes = 0;  // missing from the last frame
    int64_t cutHeaderBytes = 0;  // all that is left of a last frame cut inside its header
    int64_t lastFrameOffset = -1;
    bool freeFormat = false;
    // A header that counts the stream (Xing, Info or VBRI) and what it says.
    std::string headerName;
    int64_t headerFrames = -1;  // -1: not given
    int64_t headerBytes = -1;
    double headerSeconds = 0;
    int64_t streamBytes = 0;  // from the first frame's start to the last frame's end
    int64_t headerFrameOffset = -1;
    int64_t firstAudioOffset = -1;
    int64_t musicCrcOffset = -1;  // where the music CRC's range starts
    int64_t musicCrcBytes = 0;    // for the texts: bytes missing or added
    double musicCrcSeconds = 0;
    // The cut-off the coded bandwidth is held against; 0 where the settings leave it unjudged.
    double codedBandwidthExpectedHz = 0;
};

// Seconds with one decimal and a decimal comma ("48,3").
std::string FrenchSeconds(double seconds);
// Hz as kHz with one decimal and a decimal comma ("17,2").
std::string FrenchKhz(double hz);

// Every problem the report and the facts show, sorted.
std::vector<Problem> ListProblems(const IntegrityReport& report, const ProblemFacts& facts);

// Most severe first, then by offset (none first); equal ones keep their order.
void SortProblems(std::vector<Problem>& problems);
