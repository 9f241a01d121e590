// The verdict over a labelled set of genuine encodes and transcodes made at test time. The
// thresholds were fixed before this set was first measured; the set scores them and must never
// be used to move them. Prints the whole table, hard cases included.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scan_file.h"
#include "spectrum/cutoff_verdict.h"
#include "tests/spectrum/encoder_facts.h"

namespace {

struct Labelled {
    std::string file, group, sourceClass, made;
};

std::vector<Labelled> ReadLabels() {
    std::vector<Labelled> rows;
    std::ifstream in(SpectrumSetDir() + "/labels.tsv");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Labelled row;
        std::getline(fields, row.file, '\t');
        std::getline(fields, row.group, '\t');
        std::getline(fields, row.sourceClass, '\t');
        std::getline(fields, row.made, '\t');
        rows.push_back(row);
    }
    return rows;
}

// Genuine encodes the rules call "lossy-source", measured once the rules were fixed and kept
// here so that any other one fails: ffmpeg's VBR files carry no low-pass in their tag (the
// byte is 0), so the expected cut-off comes from the average bitrate through lame's CBR table,
// and noise drives -q:a 2 up to about 310 kbit/s while its low-pass stays at about 18.3 kHz.
const std::set<std::string> kKnownMisses = {"cymbal480-ffq2.mp3"};

// "112-144": whether kbps lies in that range.
bool InClass(const std::string& range, int kbps) {
    const auto dash = range.find('-');
    return kbps >= std::stoi(range.substr(0, dash)) && kbps <= std::stoi(range.substr(dash + 1));
}

TEST(SpectrumLabelledSet, GenuineNeverLossyTranscodesFound) {
    const auto rows = ReadLabels();
    ASSERT_GT(rows.size(), 100u);
    int genuine = 0, genuineLossy = 0, transcodes = 0, found = 0, classRight = 0;
    std::printf(
        "| file | made | group | cut-off kHz | expected kHz | cliff dB | verdict | source kbit/s | "
        "confidence |\n"
        "|---|---|---|---:|---:|---:|---|---:|---:|\n");
    for (const Labelled& row : rows) {
        const std::string path = SpectrumSetDir() + "/" + row.file;
        const SpectrumAnalysis a = AnalyseSpectrumFile(path);
        ASSERT_TRUE(a.decoded) << row.file << ": " << a.error;
        const SpectrumJudgement j = JudgeSpectrum(a, ExpectedCutoffForFile(path, a));
        const bool lossy = j.verdict == SpectrumVerdict::LossySource;
        std::printf("| %s | %s | %s | %.2f | %.2f | %.0f | %s | %s | %.2f |\n", row.file.c_str(),
                    row.made.c_str(), row.group.c_str(), a.cliff.cutoffHz / 1000,
                    j.expectedCutoffHz / 1000, a.cliff.depthDb, VerdictName(j.verdict),
                    j.sourceKbps ? std::to_string(*j.sourceKbps).c_str() : "-", j.confidence);
        if (row.group == "genuine") {
            ++genuine;
            if (lossy) ++genuineLossy;
            EXPECT_EQ(lossy, kKnownMisses.count(row.file) == 1)
                << row.file << " (" << row.made << "): " << j.reasons.front();
        } else if (row.group == "transcode") {
            ++transcodes;
            if (lossy) {
                ++found;
                if (InClass(row.sourceClass, *j.sourceKbps)) ++classRight;
            }
        }
    }
    std::printf(
        "genuine %d (lossy-source on %d); transcodes %d, found %d (%.1f%%), source class right %d "
        "(%.1f%%)\n",
        genuine, genuineLossy, transcodes, found, 100.0 * found / transcodes, classRight,
        100.0 * classRight / transcodes);
    EXPECT_GE(found, 0.95 * transcodes);
    EXPECT_GE(classRight, 0.90 * transcodes);
}

// The coded bandwidth of the frame walk over the same set (its thresholds are in
// engine/coded_bandwidth.h). It judges only the settings that code every band, so it is scored
// on the transcodes whose last encode is CBR 256, CBR 320 or V0; it must never mark a genuine
// encode. The floor was fixed before the set was first measured.
constexpr double kTranscodesMarkedFloor = 0.90;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool LastEncodeCodesEveryBand(const Labelled& row) {
    return EndsWith(row.made, "lame -b 256") || EndsWith(row.made, "lame -b 320") ||
           EndsWith(row.made, "lame -V 0");
}

TEST(SpectrumLabelledSet, CodedBandwidthMarksNoGenuineEncode) {
    const auto rows = ReadLabels();
    ASSERT_GT(rows.size(), 100u);
    int genuine = 0, genuineMarked = 0, transcodes = 0, marked = 0;
    std::printf(
        "| file | made | group | coded kHz | granules | marked |\n|---|---|---|---:|---:|---|\n");
    for (const Labelled& row : rows) {
        const std::string path = SpectrumSetDir() + "/" + row.file;
        Mp3Result result{};
        Mp3Texts texts;
        IntegrityReport report;
        ASSERT_EQ(ScanFileWithIntegrity(path, 0, true, false, nullptr, result, texts,
                                        IntegrityOptions{}, report),
                  ScanOutcome::Scanned)
            << row.file;
        bool isMarked = false;
        for (const Problem& p : report.problems) isMarked = isMarked || p.kind == "codedBandwidth";
        std::printf("| %s | %s | %s | %.2f | %lld | %s |\n", row.file.c_str(), row.made.c_str(),
                    row.group.c_str(), report.codedBandwidthHz.value_or(0) / 1000,
                    static_cast<long long>(report.codedBandwidthGranules), isMarked ? "yes" : "");
        if (row.group == "genuine") {
            ++genuine;
            if (isMarked) ++genuineMarked;
            EXPECT_FALSE(isMarked) << row.file << " (" << row.made << ")";
        } else if (row.group == "transcode" && LastEncodeCodesEveryBand(row)) {
            ++transcodes;
            if (isMarked) ++marked;
        }
    }
    std::printf("genuine %d (marked %d); transcodes to 256/320/V0 %d, marked %d (%.1f%%)\n",
                genuine, genuineMarked, transcodes, marked, 100.0 * marked / transcodes);
    EXPECT_GE(marked, kTranscodesMarkedFloor * transcodes);
}

}  // namespace
