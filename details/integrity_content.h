#pragma once
// The rows of the details window's "Étiquette LAME et intégrité" section, worked out without any
// window: every field of the LAME tag, the exact figures, the frame CRCs, the evidence for the
// encoder's name and the problems. Labels in French; values as the report holds them, a code
// followed by its meaning where the tag stores one.

#include <string>
#include <vector>

#include "engine/integrity_report.h"

struct IntegrityRow {
    std::string label;
    std::string value;
    bool heading = false;  // a group's title; its value is empty
    bool operator==(const IntegrityRow&) const = default;
};

inline constexpr const char kIntegritySectionTitle[] = "Étiquette LAME et intégrité";

std::vector<IntegrityRow> MakeIntegrityRows(const IntegrityReport& report);

// The tag CRC's verdict as the report's rule gives it: "OK", "OK (FFmpeg layout)", "mismatch".
std::string TagCrcVerdict(const LameTag& tag);
// "erreur", "avertissement", "info".
const char* SeverityText(ProblemSeverity severity);
