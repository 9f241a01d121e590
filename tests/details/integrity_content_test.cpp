// The rows of the LAME tag and integrity section, from hand-made reports: every tag field with
// its meaning, the exact figures, the evidence and the problems with severity and offset.
#include "details/integrity_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets fields so that the tests can start from a complete tag and change only what they check.
// albumGain stays unset on purpose, because the first test expects "absent" for it. The expected
// strings repeat these values: a new tagCrc here, for instance, also means changing 0xBEEF in two
// tests.
LameTag FullTag() {
    LameTag t;
    t.version = "LAME3.100";
    t.revision = 0;
    t.vbrMethod = 4;
    t.lowpassHz = 19500;
    t.peak = 0.987654;
    // The order is name code, originator code, then decibels: {1, 3, -6.2} must read "-6.2 dB, nom
    // 1 (radio), origine 3 (automatic)".
    t.trackGain = LameTag::Gain{1, 3, -6.2};
    t.athType = 4;
    t.athFlags = 3;
    t.abrBitrate = 32;
    t.encoderDelay = 576;
    t.encoderPadding = 1260;
    t.noiseShaping = 1;
    t.stereoMode = 3;
    t.unwise = false;
    t.sourceRate = 1;
    t.mp3GainDb = -1.5;
    t.surround = 0;
    t.presetCode = 498;
    t.preset = "V2";
    t.musicLength = 1234567;
    t.musicCrc = 0x1A2B;
    t.tagCrc = 0xBEEF;
    t.tagCrcRule = LameTag::TagCrcRule::Lame;
    return t;
}

// Returns the value of the first row with this label, skipping headings so that a group title
// can't be taken for a field. A second row with the same label would go unnoticed.
std::string ValueOf(const std::vector<IntegrityRow>& rows, const std::string& label) {
    for (const IntegrityRow& row : rows)
        if (row.label == label && !row.heading) return row.value;
    // The failure is recorded without stopping the test, so the remaining rows are still checked
    // against the empty string returned below.
    ADD_FAILURE() << "no row " << label;
    return {};
}

// Keeps the order of the rows, so comparing the result also catches a group that moved, vanished
// or appeared twice.
std::vector<std::string> Headings(const std::vector<IntegrityRow>& rows) {
    std::vector<std::string> headings;
    for (const IntegrityRow& row : rows)
        if (row.heading) headings.push_back(row.label);
    return headings;
}

TEST(IntegrityContent, EveryTagFieldHasARowWithItsValueAndMeaning) {
    IntegrityReport report;
    report.lameTag = FullTag();
    report.musicCrc = MusicCrcState::Intact;
    report.musicCrcVerdict = "intact";
    const std::vector<IntegrityRow> rows = MakeIntegrityRows(report);
    const struct {
        const char* label;
        const char* value;
    } cases[] = {
        {"Version", "LAME3.100"},
        {"Révision", "0"},
        {"Méthode VBR", "4 (VBR (mtrh))"},
        {"Passe-bas", "19500 Hz"},
        {"Crête", "0.987654"},
        {"Gain piste", "-6.2 dB, nom 1 (radio), origine 3 (automatic)"},
        {"Gain album", "absent"},
        {"Type ATH", "4"},
        {"Drapeaux ATH", "3 (nspsytune, nssafejoint)"},
        {"Débit ABR / minimum", "32 kbit/s"},
        {"Délai du codeur", "576 échantillons"},
        {"Remplissage", "1260 échantillons"},
        {"Mise en forme du bruit", "1"},
        {"Mode stéréo", "3 (joint stereo)"},
        {"Réglages risqués", "non"},
        {"Fréquence source", "1 (44.1 kHz)"},
        {"Gain MP3", "-1.5 dB"},
        {"Surround", "0"},
        {"Préréglage", "V2 (code 498)"},
        {"Longueur de la musique", "1234567 octets"},
        {"CRC de la musique", "0x1A2B : intact"},
        {"CRC de l'étiquette", "0xBEEF : OK"},
    };
    // ValueOf gives a std::string, so this compares text and not pointers; the label is streamed
    // to tell which case failed.
    for (const auto& c : cases) EXPECT_EQ(ValueOf(rows, c.label), c.value) << c.label;
    // The problems heading is expected even though this report lists no problem.
    EXPECT_EQ(Headings(rows), (std::vector<std::string>{"Étiquette LAME", "Chiffres exacts",
                                                        "Estimation du codeur", "Problèmes"}));
}

TEST(IntegrityContent, UnsetAndOutOfTableCodesReadPlainly) {
    LameTag t = FullTag();
    // An unset peak is not a peak of zero: it must read as absent, not as a number.
    t.peak.reset();
    t.trackGain.reset();
    // The known name code 2 must still be spelled out beside the unknown originator, and a
    // positive gain carries its plus sign.
    t.albumGain = LameTag::Gain{2, 7, 3.0};  // an originator code the table does not name
    // Zero means the low-pass is not known, so the row must not read "0 Hz".
    t.lowpassHz = 0;
    t.vbrMethod = 7;  // no meaning of its own
    // At 255 the row adds "ou plus", whereas the 32 of the full tag prints as a plain bitrate.
    t.abrBitrate = 255;
    // With the name empty the row falls back to "inconnu" but still shows the code.
    t.preset.clear();
    t.presetCode = 0;
    t.unwise = true;
    IntegrityReport report;
    report.lameTag = t;
    const std::vector<IntegrityRow> rows = MakeIntegrityRows(report);
    EXPECT_EQ(ValueOf(rows, "Crête"), "absente");
    EXPECT_EQ(ValueOf(rows, "Gain piste"), "absent");
    EXPECT_EQ(ValueOf(rows, "Gain album"), "+3.0 dB, nom 2 (audiophile), origine reserved (7)");
    EXPECT_EQ(ValueOf(rows, "Passe-bas"), "inconnu");
    EXPECT_EQ(ValueOf(rows, "Méthode VBR"), "reserved (7)");
    EXPECT_EQ(ValueOf(rows, "Débit ABR / minimum"), "255 kbit/s ou plus");
    EXPECT_EQ(ValueOf(rows, "Préréglage"), "inconnu (code 0)");
    EXPECT_EQ(ValueOf(rows, "Réglages risqués"), "oui");
    // No verdict yet (the walk was partial and the report says nothing): the stored value only.
    EXPECT_EQ(ValueOf(rows, "CRC de la musique"), "0x1A2B");
}

TEST(IntegrityContent, TagCrcVerdictFollowsTheRuleItPassedBy) {
    const struct {
        LameTag::TagCrcRule rule;
        const char* verdict;
    } cases[] = {{LameTag::TagCrcRule::Lame, "OK"},
                 {LameTag::TagCrcRule::FFmpeg, "OK (FFmpeg layout)"},
                 {LameTag::TagCrcRule::None, "mismatch"}};
    for (const auto& c : cases) {
        // A fresh report for each rule keeps one case from leaking into the next.
        IntegrityReport report;
        report.lameTag = FullTag();
        report.lameTag->tagCrcRule = c.rule;
        EXPECT_EQ(ValueOf(MakeIntegrityRows(report), "CRC de l'étiquette"),
                  std::string("0xBEEF : ") + c.verdict);
    }
}

TEST(IntegrityContent, WithoutATagTheFiguresEvidenceAndProblemsStillShow) {
    IntegrityReport report;
    report.exact.audioFrames = 4501;
    report.exact.durationMs = 117577.4;
    // Rounded to one decimal, 127.96 gives "128.0"; cutting the digits off would give "127.9" and
    // fail.
    report.exact.bitrateKbps = 127.96;
    report.frameCrc = {120, 2, {4180, 9001}};
    report.firstSyncErrorOffsets = {65536};
    report.evidence = "la marque « LAME » dans la première trame";
    // An offset of -1 means the problem has no position, so its label is just "erreur". Offset 0
    // is a real position and must still print as "info à l'octet 0", so a test for non-zero would
    // not do.
    report.problems = {{"musicCrc", ProblemSeverity::Error, "audio modifié", -1},
                       {"syncErrors", ProblemSeverity::Warning, "1 perte de synchro", 65536},
                       {"junk", ProblemSeverity::Info, "octets avant l'audio", 0}};
    const std::vector<IntegrityRow> rows = MakeIntegrityRows(report);
    EXPECT_EQ(ValueOf(rows, "Étiquette"), "absente");
    EXPECT_EQ(ValueOf(rows, "Trames audio"), "4501");
    EXPECT_EQ(ValueOf(rows, "Durée exacte"), "117577 ms");
    // The gapless figures were left unset above, and must read as unknown rather than as zero.
    EXPECT_EQ(ValueOf(rows, "Échantillons sans silence ajouté"), "inconnus");
    EXPECT_EQ(ValueOf(rows, "Durée sans silence ajouté"), "inconnue");
    EXPECT_EQ(ValueOf(rows, "Débit exact"), "128.0 kbit/s");
    EXPECT_EQ(ValueOf(rows, "Trames protégées par CRC"), "120");
    EXPECT_EQ(ValueOf(rows, "Erreurs CRC des trames"), "2");
    EXPECT_EQ(ValueOf(rows, "Premières erreurs CRC (octet)"), "4180, 9001");
    EXPECT_EQ(ValueOf(rows, "Pertes de synchro (octet)"), "65536");
    EXPECT_EQ(ValueOf(rows, "Indice"), report.evidence);
    // The problems close the section, in the report's order, each with severity and offset.
    const std::vector<IntegrityRow> tail(rows.end() - 3, rows.end());
    // Whole rows are compared, including the heading flag, so a problem marked as a heading would
    // fail too.
    EXPECT_EQ(tail, (std::vector<IntegrityRow>{
                        {"erreur", "audio modifié", false},
                        {"avertissement à l'octet 65536", "1 perte de synchro", false},
                        {"info à l'octet 0", "octets avant l'audio", false}}));
}

TEST(IntegrityContent, AnEmptyReportSaysSoInEachGroup) {
    const std::vector<IntegrityRow> rows = MakeIntegrityRows(IntegrityReport{});
    EXPECT_EQ(ValueOf(rows, "Étiquette"), "absente");
    EXPECT_EQ(ValueOf(rows, "Premières erreurs CRC (octet)"), "aucune");
    EXPECT_EQ(ValueOf(rows, "Indice"), "aucun");
    // With no problems, a single status row takes their place and must be the last of the section.
    EXPECT_EQ(rows.back(), (IntegrityRow{"État", "aucun problème", false}));
}

TEST(IntegrityContent, GaplessFiguresShowWhenTheTagGaveDelayAndPadding) {
    IntegrityReport report;
    // The report has no tag here, so these rows must come from the exact figures alone. The two
    // values agree at 44100 Hz: 88200 / 44100 = 2 s, or 2000 ms.
    report.exact.gaplessSamples = 88200;
    report.exact.gaplessDurationMs = 2000.0;
    const std::vector<IntegrityRow> rows = MakeIntegrityRows(report);
    EXPECT_EQ(ValueOf(rows, "Échantillons sans silence ajouté"), "88200");
    EXPECT_EQ(ValueOf(rows, "Durée sans silence ajouté"), "2000 ms");
}

}  // namespace
