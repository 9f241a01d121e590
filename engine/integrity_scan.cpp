#include "engine/integrity_scan.h"

#include "engine/mp3_file.h"

struct CIntegrityScan::State {};

CIntegrityScan::CIntegrityScan(CMp3File& file) : m_file(file), m_state(std::make_unique<State>()) {}

CIntegrityScan::~CIntegrityScan() = default;

IntegrityReport CIntegrityScan::Finish(const Mp3Result&, const Mp3Texts&, const IntegrityOptions&) {
    (void)m_file;
    return IntegrityReport{};
}
