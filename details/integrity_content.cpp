#include "details/integrity_content.h"

#include <cstdio>

#include "engine/lame_tag.h"

namespace {

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Hex16(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFFu);
    return text;
}

// "3 (joint stereo)": the stored code, then the engine's text for it; a code the tables do not
// know reads as the engine says it ("reserved (7)"), which names the code already.
std::string Coded(int code, const std::string& meaning) {
    if (meaning.empty()) return std::to_string(code);
    if (meaning.rfind("reserved", 0) == 0) return meaning;
    return std::to_string(code) + " (" + meaning + ")";
}

std::string GainText(const std::optional<LameTag::Gain>& gain) {
    if (!gain) return "absent";
    return Format("%+.1f dB", gain->db) + ", nom " + Coded(gain->name, GainNameText(gain->name)) +
           ", origine " + Coded(gain->originator, GainOriginatorText(gain->originator));
}

std::string Samples(long long count) { return std::to_string(count) + " échantillons"; }

std::string Offsets(const std::vector<std::int64_t>& offsets) {
    std::string text;
    for (std::int64_t offset : offsets) {
        if (!text.empty()) text += ", ";
        text += std::to_string(offset);
    }
    return text.empty() ? "aucune" : text;
}

void AddTagRows(std::vector<IntegrityRow>& rows, const IntegrityReport& report) {
    rows.push_back({"Étiquette LAME", "", true});
    if (!report.lameTag) {
        rows.push_back({"Étiquette", "absente", false});
        return;
    }
    const LameTag& t = *report.lameTag;
    const std::string musicCrc =
        Hex16(t.musicCrc) +
        (report.musicCrcVerdict.empty() ? std::string() : " : " + report.musicCrcVerdict);
    rows.insert(
        rows.end(),
        {
            {"Version", t.version},
            {"Révision", std::to_string(t.revision)},
            {"Méthode VBR", Coded(t.vbrMethod, VbrMethodText(t.vbrMethod))},
            {"Passe-bas", t.lowpassHz ? std::to_string(t.lowpassHz) + " Hz" : "inconnu"},
            {"Crête", t.peak ? Format("%.6f", *t.peak) : "absente"},
            {"Gain piste", GainText(t.trackGain)},
            {"Gain album", GainText(t.albumGain)},
            {"Type ATH", std::to_string(t.athType)},
            {"Drapeaux ATH", Coded(t.athFlags, AthFlagsText(t.athFlags))},
            {"Débit ABR / minimum",
             std::to_string(t.abrBitrate) + (t.abrBitrate >= 255 ? " kbit/s ou plus" : " kbit/s")},
            {"Délai du codeur", Samples(t.encoderDelay)},
            {"Remplissage", Samples(t.encoderPadding)},
            {"Mise en forme du bruit", std::to_string(t.noiseShaping)},
            {"Mode stéréo", Coded(t.stereoMode, StereoModeText(t.stereoMode))},
            {"Réglages risqués", t.unwise ? "oui" : "non"},
            {"Fréquence source", Coded(t.sourceRate, SourceRateText(t.sourceRate))},
            {"Gain MP3", Format("%+.1f dB", t.mp3GainDb)},
            {"Surround", std::to_string(t.surround)},
            {"Préréglage", (t.preset.empty() ? std::string("inconnu") : t.preset) + " (code " +
                               std::to_string(t.presetCode) + ")"},
            {"Longueur de la musique", std::to_string(t.musicLength) + " octets"},
            {"CRC de la musique", musicCrc},
            {"CRC de l'étiquette", Hex16(t.tagCrc) + " : " + TagCrcText(t)},
        });
}

void AddFigureRows(std::vector<IntegrityRow>& rows, const IntegrityReport& report) {
    const ExactFigures& e = report.exact;
    rows.push_back({"Chiffres exacts", "", true});
    rows.insert(rows.end(),
                {
                    {"Trames audio", std::to_string(e.audioFrames)},
                    {"Durée exacte", Format("%.0f ms", e.durationMs)},
                    {"Échantillons sans silence ajouté",
                     e.gaplessSamples ? std::to_string(*e.gaplessSamples) : "inconnus"},
                    {"Durée sans silence ajouté",
                     e.gaplessDurationMs ? Format("%.0f ms", *e.gaplessDurationMs) : "inconnue"},
                    {"Débit exact", Format("%.1f kbit/s", e.bitrateKbps)},
                    {"Trames protégées par CRC", std::to_string(report.frameCrc.protectedFrames)},
                    {"Erreurs CRC des trames", std::to_string(report.frameCrc.errors)},
                    {"Premières erreurs CRC (octet)", Offsets(report.frameCrc.firstErrorOffsets)},
                    {"Pertes de synchro (octet)", Offsets(report.firstSyncErrorOffsets)},
                });
}

void AddProblemRows(std::vector<IntegrityRow>& rows, const IntegrityReport& report) {
    rows.push_back({"Estimation du codeur", "", true});
    rows.push_back({"Indice", report.evidence.empty() ? "aucun" : report.evidence});
    rows.push_back({"Problèmes", "", true});
    if (report.problems.empty()) rows.push_back({"État", "aucun problème"});
    for (const Problem& problem : report.problems) {
        std::string label = SeverityText(problem.severity);
        if (problem.offset >= 0) label += " à l'octet " + std::to_string(problem.offset);
        rows.push_back({label, problem.text});
    }
}

}  // namespace

const char* SeverityText(ProblemSeverity severity) {
    switch (severity) {
        case ProblemSeverity::Error:
            return "erreur";
        case ProblemSeverity::Warning:
            return "avertissement";
        case ProblemSeverity::Info:
            break;
    }
    return "info";
}

std::vector<IntegrityRow> MakeIntegrityRows(const IntegrityReport& report) {
    std::vector<IntegrityRow> rows;
    AddTagRows(rows, report);
    AddFigureRows(rows, report);
    AddProblemRows(rows, report);
    return rows;
}
