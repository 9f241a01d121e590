#include "engine/integrity_problems.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/coded_bandwidth.h"

namespace {

// Severities, chosen before any file was measured:
//  error   - the audio itself is damaged or not what was encoded: a failed music CRC, frames
//            whose CRC fails;
//  warning - a player copes but something is off: sync errors, a cut last frame, a failed tag
//            CRC (the tag's fields may be wrong), a header that disagrees with the stream, a
//            Layer I/II stream under a .mp3 name, junk before the audio;
//  info    - worth knowing, no harm: a free-format stream, a tag never filled in, a Layer I/II
//            stream under another name.
// A header disagrees with the stream when its frame count is off by more than one frame (an
// encoder may or may not count the header's own frame) or its byte count by more than 1 %.
constexpr int64_t kFrameSlack = 1;
constexpr double kByteSlack = 0.01;

std::string Count(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool HasMp3Name(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return end == ".mp3";
}

void Add(std::vector<Problem>& out, const char* kind, ProblemSeverity severity, std::string text,
         int64_t offset) {
    out.push_back(Problem{kind, severity, std::move(text), offset});
}

void AddMusicCrc(std::vector<Problem>& out, const IntegrityReport& report,
                 const ProblemFacts& facts) {
    const std::string head = "CRC de la musique faux : ";
    switch (report.musicCrc) {
        case MusicCrcState::Truncated:
            Add(out, "musicCrc", ProblemSeverity::Error,
                head + "fichier tronqué, " + Count(facts.musicCrcBytes, "octet", "octets") +
                    " manquants (environ " + FrenchSeconds(facts.musicCrcSeconds) + " s)",
                facts.musicCrcOffset);
            break;
        case MusicCrcState::BytesAdded:
            Add(out, "musicCrc", ProblemSeverity::Error,
                head + Count(facts.musicCrcBytes, "octet ajouté", "octets ajoutés"),
                facts.musicCrcOffset);
            break;
        case MusicCrcState::Changed:
            Add(out, "musicCrc", ProblemSeverity::Error,
                head + "audio modifié après l'encodage (même longueur)", facts.musicCrcOffset);
            break;
        case MusicCrcState::NeverFilled:
            Add(out, "musicCrc", ProblemSeverity::Info,
                "Étiquette LAME jamais remplie : CRC de la musique non vérifiable",
                facts.headerFrameOffset);
            break;
        case MusicCrcState::NotChecked:
        case MusicCrcState::Intact:
            break;
    }
}

void AddHeaderMismatch(std::vector<Problem>& out, const IntegrityReport& report,
                       const ProblemFacts& facts) {
    if (!facts.allFramesRead || facts.headerName.empty()) return;
    // A count of zero frames is a header written before the audio and never filled in.
    if (facts.headerFrames == 0) return;
    const int64_t frames = report.exact.audioFrames;
    const bool framesOff =
        facts.headerFrames >= 0 && std::llabs(facts.headerFrames - frames) > kFrameSlack;
    const bool bytesOff = facts.headerBytes >= 0 && facts.streamBytes > 0 &&
                          std::fabs(double(facts.headerBytes - facts.streamBytes)) >
                              kByteSlack * double(facts.streamBytes);
    if (framesOff) {
        Add(out, "headerMismatch", ProblemSeverity::Warning,
            "L'en-tête " + facts.headerName + " annonce " + FrenchSeconds(facts.headerSeconds) +
                " s (" + Count(facts.headerFrames, "trame", "trames") + "), le flux en contient " +
                FrenchSeconds(report.exact.durationMs / 1000.0) + " s (" +
                Count(frames, "trame", "trames") + ")",
            facts.headerFrameOffset);
    } else if (bytesOff) {
        Add(out, "headerMismatch", ProblemSeverity::Warning,
            "L'en-tête " + facts.headerName + " annonce " +
                Count(facts.headerBytes, "octet", "octets") + ", le flux en contient " +
                std::to_string(facts.streamBytes),
            facts.headerFrameOffset);
    }
}

// A suspect only, no harm to the audio: a note.
void AddCodedBandwidth(std::vector<Problem>& out, const IntegrityReport& report,
                       const ProblemFacts& facts) {
    const CodedBandwidth bandwidth{report.codedBandwidthHz, report.codedBandwidthGranules};
    if (!CodedBandwidthSuspect(bandwidth, facts.codedBandwidthExpectedHz)) return;
    Add(out, "codedBandwidth", ProblemSeverity::Info,
        "Bande passante suspecte : " + FrenchKhz(*bandwidth.hz) + " kHz codés, " +
            FrenchKhz(facts.codedBandwidthExpectedHz) + " kHz attendus",
        -1);
}

}  // namespace

std::string FrenchSeconds(double seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    std::string s(text);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string FrenchKhz(double hz) { return FrenchSeconds(hz / 1000.0); }

std::vector<Problem> ListProblems(const IntegrityReport& report, const ProblemFacts& facts) {
    std::vector<Problem> out;
    AddMusicCrc(out, report, facts);
    const FrameCrcFigures& crc = report.frameCrc;
    if (crc.errors > 0) {
        Add(out, "frameCrc", ProblemSeverity::Error,
            Count(crc.errors, "trame", "trames") + " sur " + std::to_string(crc.protectedFrames) +
                " avec un CRC faux, la première à l'octet " +
                std::to_string(crc.firstErrorOffsets.front()),
            crc.firstErrorOffsets.front());
    }
    if (facts.syncErrors > 0 && !report.firstSyncErrorOffsets.empty()) {
        const int64_t at = report.firstSyncErrorOffsets.front();
        Add(out, "syncErrors", ProblemSeverity::Warning,
            Count(facts.syncErrors, "erreur", "erreurs") +
                " de synchronisation, la première à l'octet " + std::to_string(at),
            at);
    }
    if (facts.truncatedBytes > 0) {
        Add(out, "truncatedFrame", ProblemSeverity::Warning,
            "Dernière trame tronquée : " + Count(facts.truncatedBytes, "octet", "octets") +
                " manquants",
            facts.lastFrameOffset);
    }
    if (facts.cutHeaderBytes > 0) {
        Add(out, "truncatedFrame", ProblemSeverity::Warning,
            "Dernière trame tronquée : il ne reste que " +
                Count(facts.cutHeaderBytes, "octet", "octets") + " de son en-tête",
            facts.lastFrameOffset);
    }
    if (report.lameTag && !report.lameTag->tagCrcOk()) {
        Add(out, "tagCrc", ProblemSeverity::Warning,
            "CRC de l'étiquette LAME faux : ses champs ne sont pas sûrs", facts.headerFrameOffset);
    }
    AddHeaderMismatch(out, report, facts);
    if (facts.layer == 1 || facts.layer == 2) {
        const bool mp3Name = HasMp3Name(facts.fileName);
        Add(out, "layer", mp3Name ? ProblemSeverity::Warning : ProblemSeverity::Info,
            std::string("Flux MPEG Layer ") + (facts.layer == 1 ? "I" : "II") +
                (mp3Name ? " sous un nom .mp3" : "") +
                " : les statistiques Layer III et l'estimation de l'encodeur ne s'appliquent pas",
            facts.firstAudioOffset);
    }
    if (facts.junkBytes > 0) {
        Add(out, "junkBeforeAudio", ProblemSeverity::Warning,
            Count(facts.junkBytes, "octet inconnu", "octets inconnus") + " avant l'audio",
            facts.junkOffset);
    }
    if (facts.freeFormat) {
        Add(out, "freeFormat", ProblemSeverity::Info,
            "Trames en format libre : leur débit n'est pas dans l'en-tête", -1);
    }
    AddCodedBandwidth(out, report, facts);
    SortProblems(out);
    return out;
}

void SortProblems(std::vector<Problem>& problems) {
    std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
        if (a.severity != b.severity) return a.severity > b.severity;
        return a.offset < b.offset;
    });
}
