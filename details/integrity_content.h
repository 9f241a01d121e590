#pragma once
// The rows of the details window's "Étiquette LAME et intégrité" section, worked out without any
// window: every field of the LAME tag, the exact figures, the frame CRCs, the evidence for the
// encoder's name and the problems. Labels and the program's own words in the interface's
// language (French as written by default); values as the engine gives them, a code
// followed by the engine's text for it where the tag stores one.

#include <QtCore/QtGlobal>
#include <string>
#include <vector>

#include "engine/integrity_report.h"

struct IntegrityRow {
    std::string label;
    std::string value;
    bool heading = false;  // a group's title; its value is empty
    bool operator==(const IntegrityRow&) const = default;
};

inline constexpr const char kIntegritySectionTitle[] =
    QT_TRANSLATE_NOOP("Details", "Étiquette LAME et intégrité");

std::vector<IntegrityRow> MakeIntegrityRows(const IntegrityReport& report);

// "erreur", "avertissement", "info".
const char* SeverityText(ProblemSeverity severity);
