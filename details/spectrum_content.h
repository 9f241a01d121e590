#pragma once
// What the details window's spectrum tab says under the picture, worked out without any window:
// the verdict, its reasons in words, the measured and the expected cut-off. French texts through
// Qt's translation call.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <string>

#include "spectrum/cutoff_verdict.h"

// The figures of one decoded file the texts come from.
struct SpectrumSummary {
    bool decoded = false;
    std::string error;  // when not decoded
    long sampleRate = 0;
    int framesAnalysed = 0;
    std::optional<double> cutoffHz;  // when a cliff was found
    double cliffDb = 0.0;
    double expectedCutoffHz = 0.0;
    bool expectedFromTag = false;  // the LAME tag's low-pass, else the bitrate's default
    int bitrateKbps = 0;
    SpectrumJudgement judgement;
};

struct SpectrumTexts {
    QString verdict;      // "Cohérent", "Source avec pertes probable (environ 128 kbit/s)", ...
    QStringList reasons;  // one sentence each
    QString measured;     // "Coupure mesurée : 16.1 kHz (falaise de 52 dB)"
    QString expected;     // "Coupure attendue : 19.7 kHz (filtre de l'étiquette LAME)"
};

SpectrumTexts MakeSpectrumTexts(const SpectrumSummary& summary);

// "12.3 kHz".
QString KhzText(double hz);
