/*
 * Turns the figures of one decoded file into the French sentences shown under its spectrogram.
 * MakeSpectrumTexts words the verdict already reached in the summary's judgement; nothing here
 * judges again. For an inconclusive verdict, InconclusiveReason goes back to the raw figures to
 * find which one stood in the way. No state is kept between calls, so the texts depend on the
 * summary and the installed translation.
 */
#include "details/spectrum_content.h"

#include <QtCore/QCoreApplication>
#include <cmath>

namespace {

// lround rounds halves away from zero, so 51.5 becomes "52".
QString DbText(double db) { return QString::number(std::lround(db)); }

// The reason for an inconclusive verdict, in the order the judgement looks at them.
QString InconclusiveReason(const SpectrumSummary& s) {
    // Tested first because a failed decode may leave the other figures at their defaults: a sample
    // rate of 0 would then be blamed instead of the decoder's error.
    if (!s.decoded)
        return QCoreApplication::translate("Details", "Le fichier ne se décode pas : %1")
            .arg(QString::fromStdString(s.error));
    if (s.sampleRate < kMinSampleRateJudged)
        return QCoreApplication::translate(
            "Details", "La fréquence d'échantillonnage laisse une bande trop étroite pour juger.");
    if (s.framesAnalysed < kMinFramesJudged)
        return QCoreApplication::translate("Details", "Trop peu de son pour mesurer.");
    // An expected cut-off of 0 counts as none known. This test must stay ahead of the comparison
    // below, which dereferences cutoffHz.
    if (!s.cutoffHz || !(s.expectedCutoffHz > 0.0))
        return QCoreApplication::translate("Details", "Aucune coupure trouvée.");
    if (*s.cutoffHz < s.expectedCutoffHz)
        return QCoreApplication::translate(
            "Details",
            "La coupure est sous celle attendue, sans être nettement celle d'une source "
            "avec pertes.");
    return QCoreApplication::translate("Details", "La coupure est au-dessus de celle attendue.");
}

}  // namespace

// QString::number ignores the locale, so the decimal sign is a point even in French: 16123 gives
// "16.1 kHz".
QString KhzText(double hz) { return QString::number(hz / 1000.0, 'f', 1) + QStringLiteral(" kHz"); }

SpectrumTexts MakeSpectrumTexts(const SpectrumSummary& s) {
    SpectrumTexts t;
    const SpectrumJudgement& j = s.judgement;
    switch (j.verdict) {
        case SpectrumVerdict::Consistent:
            t.verdict = QCoreApplication::translate("Details", "Cohérent");
            t.reasons << QCoreApplication::translate(
                             "Details",
                             "La coupure est proche de celle qu'attendent les réglages du codeur.")
                      << QCoreApplication::translate(
                             "Details",
                             "Cela ne prouve pas que le fichier soit d'origine : un master à bande "
                             "limitée, un réencodage au même débit et un encodage sans filtre "
                             "passe-bas se ressemblent.");
            break;
        case SpectrumVerdict::LossySource:
            // sourceKbps is optional; when it is empty, value_or makes the text read 0 kbit/s.
            t.verdict = QCoreApplication::translate(
                            "Details", "Source avec pertes probable (environ %1 kbit/s)")
                            .arg(j.sourceKbps.value_or(0));
            t.reasons << QCoreApplication::translate(
                             "Details",
                             "La coupure est bien sous celle attendue, au bas d'une falaise "
                             "profonde.")
                      << QCoreApplication::translate(
                             "Details",
                             "C'est la coupure d'un encodage à environ %1 kbit/s : le fichier a "
                             "sans doute été encodé à nouveau depuis une source avec pertes.")
                             .arg(j.sourceKbps.value_or(0));
            break;
        case SpectrumVerdict::Inconclusive:
            t.verdict = QCoreApplication::translate("Details", "Non concluant");
            t.reasons << InconclusiveReason(s);
            break;
    }
    // The confidence is a fraction: 0.875 becomes 87.5, shown as 88 %. Only %1 is replaced; the
    // lone percent sign stays.
    if (j.verdict != SpectrumVerdict::Inconclusive)  // an inconclusive one has none
        t.verdict += QCoreApplication::translate("Details", " (confiance %1 %)")
                         .arg(std::lround(j.confidence * 100));
    t.measured = s.cutoffHz ? QCoreApplication::translate("Details",
                                                          "Coupure mesurée : %1 (falaise de %2 dB)")
                                  .arg(KhzText(*s.cutoffHz), DbText(s.cliffDb))
                            : QCoreApplication::translate("Details", "Coupure mesurée : aucune");
    // Without an expected cut-off t.expected stays empty, and CSpectrumPage::Show then leaves that
    // line out. The second arg call still finds its %2 because KhzText's text holds no percent
    // sign.
    if (s.expectedCutoffHz > 0.0)
        t.expected =
            s.expectedFromTag
                ? QCoreApplication::translate("Details",
                                              "Coupure attendue : %1 (filtre de l'étiquette LAME)")
                      .arg(KhzText(s.expectedCutoffHz))
                : QCoreApplication::translate(
                      "Details", "Coupure attendue : %1 (réglage par défaut pour %2 kbit/s)")
                      .arg(KhzText(s.expectedCutoffHz))
                      .arg(s.bitrateKbps);
    return t;
}
