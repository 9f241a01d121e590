/*
 * Turns an integrity report into label and value rows, in the order in which the dialog lists
 * them. Three helpers append to one shared vector: the tag's fields, then the exact figures, then
 * the encoder evidence and the problems. Each block opens with a heading row whose value is empty.
 * Small formatters below give every absent or coded value a readable text, so no row is left out
 * merely because its value is unknown.
 */
#include "details/integrity_content.h"

#include <QtCore/QCoreApplication>
#include <cstdio>

#include "engine/lame_tag.h"
#include "platform/shown_text.h"

namespace {

// The rows go to the details dialog alone: their texts are in the interface's language (the
// French written here by default), as UTF-8.
std::string Utf8(const QString& text) { return text.toStdString(); }

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Keeps the low 16 bits and pads to four digits, so 0x1A reads "0x001A" and checksums line up in
// width.
std::string Hex16(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFFu);
    return text;
}

// "3 (joint stereo)": the stored code, then the engine's text for it; a code the tables do not
// know reads as the engine says it ("reserved (7)"), which names the code already.
std::string Coded(int code, const std::string& meaning) {
    // An empty meaning leaves the bare number, without a pair of empty brackets after it.
    if (meaning.empty()) return std::to_string(code);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the word further inside a meaning does not count.
    if (meaning.rfind("reserved", 0) == 0) return meaning;
    return std::to_string(code) + " (" + meaning + ")";
}

// Tells a gain that is not there from one of zero: the first reads "absent", the second "+0.0 dB"
// with its name and originator codes. The sentence is translated whole, with numbered places, so
// that a translation can order the three parts its own way.
std::string GainText(const std::optional<LameTag::Gain>& gain) {
    if (!gain) return Utf8(QCoreApplication::translate("Details", "absent"));
    return FilledText(QCoreApplication::translate("Details", "%1, nom %2, origine %3"),
                      {Format("%+.1f dB", gain->db), Coded(gain->name, GainNameText(gain->name)),
                       Coded(gain->originator, GainOriginatorText(gain->originator))});
}

std::string Samples(long long count) {
    return FilledText(QCoreApplication::translate("Details", "%1 échantillons"),
                      {std::to_string(count)});
}

// Joins the byte positions in the order given, such as "417, 834". The word for an empty list is
// feminine in French because it agrees with the labels of both rows that use it.
std::string Offsets(const std::vector<std::int64_t>& offsets) {
    std::string text;
    for (std::int64_t offset : offsets) {
        if (!text.empty()) text += ", ";
        text += std::to_string(offset);
    }
    return text.empty() ? Utf8(QCoreApplication::translate("Details", "aucune")) : text;
}

// Adds the tag's heading in every case, so the section is visible even when the file has no tag.
void AddTagRows(std::vector<IntegrityRow>& rows, const IntegrityReport& report) {
    rows.push_back({Utf8(QCoreApplication::translate("Details", "Étiquette LAME")), "", true});
    // Without a tag a single row says so, and the return keeps the code below from reading an
    // empty optional.
    if (!report.lameTag) {
        rows.push_back({Utf8(QCoreApplication::translate("Details", "Étiquette")),
                        Utf8(QCoreApplication::translate("Details", "absente")), false});
        return;
    }
    const LameTag& t = *report.lameTag;
    // The verdict follows the stored checksum only when there is one; otherwise the number stands
    // alone, with no trailing colon.
    const std::string musicCrc =
        Hex16(t.musicCrc) +
        (report.musicCrcVerdict.empty() ? std::string() : " : " + report.musicCrcVerdict);
    // Rows given as a pair leave the heading flag at its default. Two kinds of unknown meet here:
    // a lowpass of 0 counts as unknown, while a peak is tested for presence, so a stored peak of
    // zero still prints as "0.000000". A bitrate of 255 is the top of its field and reads "255
    // kbit/s ou plus"; 128 reads plainly "128 kbit/s".
    rows.insert(
        rows.end(),
        {
            {Utf8(QCoreApplication::translate("Details", "Version")), t.version},
            {Utf8(QCoreApplication::translate("Details", "Révision")), std::to_string(t.revision)},
            {Utf8(QCoreApplication::translate("Details", "Méthode VBR")),
             Coded(t.vbrMethod, VbrMethodText(t.vbrMethod))},
            {Utf8(QCoreApplication::translate("Details", "Passe-bas")),
             t.lowpassHz ? std::to_string(t.lowpassHz) + " Hz"
                         : Utf8(QCoreApplication::translate("Details", "inconnu"))},
            {Utf8(QCoreApplication::translate("Details", "Crête")),
             t.peak ? Format("%.6f", *t.peak)
                    : Utf8(QCoreApplication::translate("Details", "absente"))},
            {Utf8(QCoreApplication::translate("Details", "Gain piste")), GainText(t.trackGain)},
            {Utf8(QCoreApplication::translate("Details", "Gain album")), GainText(t.albumGain)},
            {Utf8(QCoreApplication::translate("Details", "Type ATH")), std::to_string(t.athType)},
            {Utf8(QCoreApplication::translate("Details", "Drapeaux ATH")),
             Coded(t.athFlags, AthFlagsText(t.athFlags))},
            {Utf8(QCoreApplication::translate("Details", "Débit ABR / minimum")),
             FilledText(t.abrBitrate >= 255
                            ? QCoreApplication::translate("Details", "%1 kbit/s ou plus")
                            : QCoreApplication::translate("Details", "%1 kbit/s"),
                        {std::to_string(t.abrBitrate)})},
            {Utf8(QCoreApplication::translate("Details", "Délai du codeur")),
             Samples(t.encoderDelay)},
            {Utf8(QCoreApplication::translate("Details", "Remplissage")),
             Samples(t.encoderPadding)},
            {Utf8(QCoreApplication::translate("Details", "Mise en forme du bruit")),
             std::to_string(t.noiseShaping)},
            {Utf8(QCoreApplication::translate("Details", "Mode stéréo")),
             Coded(t.stereoMode, StereoModeText(t.stereoMode))},
            {Utf8(QCoreApplication::translate("Details", "Réglages risqués")),
             t.unwise ? Utf8(QCoreApplication::translate("Details", "oui"))
                      : Utf8(QCoreApplication::translate("Details", "non"))},
            {Utf8(QCoreApplication::translate("Details", "Fréquence source")),
             Coded(t.sourceRate, SourceRateText(t.sourceRate))},
            {Utf8(QCoreApplication::translate("Details", "Gain MP3")),
             Format("%+.1f dB", t.mp3GainDb)},
            {Utf8(QCoreApplication::translate("Details", "Surround")), std::to_string(t.surround)},
            {Utf8(QCoreApplication::translate("Details", "Préréglage")),
             FilledText(QCoreApplication::translate("Details", "%1 (code %2)"),
                        {t.preset.empty() ? Utf8(QCoreApplication::translate("Details", "inconnu"))
                                          : t.preset,
                         std::to_string(t.presetCode)})},
            {Utf8(QCoreApplication::translate("Details", "Longueur de la musique")),
             FilledText(QCoreApplication::translate("Details", "%1 octets"),
                        {std::to_string(t.musicLength)})},
            {Utf8(QCoreApplication::translate("Details", "CRC de la musique")), musicCrc},
            {Utf8(QCoreApplication::translate("Details", "CRC de l'étiquette")),
             Hex16(t.tagCrc) + " : " + TagCrcText(t)},
        });
}

// These rows do not depend on the tag and are added with or without it. The two gapless figures
// are tested separately, as either may be missing. Durations are rounded to whole milliseconds, so
// 1234.56 reads "1235 ms", and the bitrate keeps one decimal.
void AddFigureRows(std::vector<IntegrityRow>& rows, const IntegrityReport& report) {
    const ExactFigures& e = report.exact;
    rows.push_back({Utf8(QCoreApplication::translate("Details", "Chiffres exacts")), "", true});
    rows.insert(
        rows.end(),
        {
            {Utf8(QCoreApplication::translate("Details", "Trames audio")),
             std::to_string(e.audioFrames)},
            {Utf8(QCoreApplication::translate("Details", "Durée exacte")),
             Format("%.0f ms", e.durationMs)},
            {Utf8(QCoreApplication::translate("Details", "Échantillons sans silence ajouté")),
             e.gaplessSamples ? std::to_string(*e.gaplessSamples)
                              : Utf8(QCoreApplication::translate("Details", "inconnus"))},
            {Utf8(QCoreApplication::translate("Details", "Durée sans silence ajouté")),
             e.gaplessDurationMs ? Format("%.0f ms", *e.gaplessDurationMs)
                                 : Utf8(QCoreApplication::translate("Details", "inconnue"))},
            {Utf8(QCoreApplication::translate("Details", "Débit exact")),
             Format("%.1f kbit/s", e.bitrateKbps)},
            {Utf8(QCoreApplication::translate("Details", "Trames protégées par CRC")),
             std::to_string(report.frameCrc.protectedFrames)},
            {Utf8(QCoreApplication::translate("Details", "Erreurs CRC des trames")),
             std::to_string(report.frameCrc.errors)},
            {Utf8(QCoreApplication::translate("Details", "Premières erreurs CRC (octet)")),
             Offsets(report.frameCrc.firstErrorOffsets)},
            {Utf8(QCoreApplication::translate("Details", "Pertes de synchro (octet)")),
             Offsets(report.firstSyncErrorOffsets)},
        });
}

// Adds two headed sections, and each keeps at least one row below its heading: an empty evidence
// text or problem list is stated in words, so it cannot be mistaken for a section that failed to
// load.
void AddProblemRows(std::vector<IntegrityRow>& rows, const IntegrityReport& report) {
    rows.push_back(
        {Utf8(QCoreApplication::translate("Details", "Estimation du codeur")), "", true});
    rows.push_back({Utf8(QCoreApplication::translate("Details", "Indice")),
                    report.evidence.empty() ? Utf8(QCoreApplication::translate("Details", "aucun"))
                                            : report.evidence});
    rows.push_back({Utf8(QCoreApplication::translate("Details", "Problèmes")), "", true});
    if (report.problems.empty())
        rows.push_back({Utf8(QCoreApplication::translate("Details", "État")),
                        Utf8(QCoreApplication::translate("Details", "aucun problème"))});
    // Problems keep the report's order; they are not sorted by severity. With an empty list the
    // loop adds nothing after the row above.
    for (const Problem& problem : report.problems) {
        // The severity comes back as a French key and is translated here, under the same "Details"
        // context it was marked with; another context would miss the translation.
        std::string label =
            Utf8(QCoreApplication::translate("Details", SeverityText(problem.severity)));
        // Offset 0 is a real place, the first byte, so only a negative offset means that the
        // problem has none. An error at 417 gets the label "erreur à l'octet 417" in the default
        // language.
        if (problem.offset >= 0)
            label = FilledText(QCoreApplication::translate("Details", "%1 à l'octet %2"),
                               {label, std::to_string(problem.offset)});
        // The problem's text goes in as the report gives it, without translation.
        rows.push_back({label, problem.text});
    }
}

}  // namespace

// Returns an untranslated string literal, so the pointer stays valid and the caller must translate
// it before showing it. The macro only marks the word for the translation tools.
const char* SeverityText(ProblemSeverity severity) {
    switch (severity) {
        case ProblemSeverity::Error:
            return QT_TRANSLATE_NOOP("Details", "erreur");
        case ProblemSeverity::Warning:
            return QT_TRANSLATE_NOOP("Details", "avertissement");
        case ProblemSeverity::Info:
            // Leaves the switch for the final return, which also covers a value outside the
            // enumerators. With no default label, a compiler can warn when a new severity is not
            // handled.
            break;
    }
    return QT_TRANSLATE_NOOP("Details", "info");
}

// The order of these calls is the order on screen. Each call builds a new list, and the report is
// only read.
std::vector<IntegrityRow> MakeIntegrityRows(const IntegrityReport& report) {
    std::vector<IntegrityRow> rows;
    AddTagRows(rows, report);
    AddFigureRows(rows, report);
    AddProblemRows(rows, report);
    return rows;
}
