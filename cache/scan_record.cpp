/*
 * Turns a ScanRecord into a byte string and back, so that a scan can be restored without running
 * the engine again. EncodeScanRecord writes the version, outcome and error text, then three tagged
 * sections. DecodeScanRecord walks the sections and returns nothing unless the three are present
 * and read to their last byte. The Put and Get functions form pairs that must handle the same
 * fields in the same order, as the bytes carry no field names. A Get function that meets an
 * impossible value makes its reader fail, and the decoder checks for that afterwards.
 */
#include "cache/scan_record.h"

#include <cstring>
#include <vector>

#include "cache/byte_form.h"

namespace {

// Raised whenever the form changes; a row of another version is read as a miss and replaced.
constexpr std::uint8_t kFormatVersion = 2;

// These numbers are stored in the rows, so an existing one must keep its meaning. A new section
// takes a new number.
enum SectionTag : std::uint64_t { kResult = 1, kTexts = 2, kIntegrity = 3 };

// The form names every field: a field added to one of these records must be added here too
// (and kFormatVersion raised), which these sizes are here to remind of.
static_assert(sizeof(Mp3Texts) == 15 * sizeof(std::string) + 8, "update the texts' form");
// Mp3Result has no such check: its bytes are copied whole and GetResult compares the stored size
// with its own. Moving its fields without changing the size still calls for a new version.
static_assert(sizeof(LameTag) == 216, "update the LAME tag's form");
static_assert(sizeof(IntegrityReport) == 464, "update the integrity report's form");

// The fixed record is mostly zero bytes (the encoder text's room, an absent Xing header):
// kept as runs of zeros and of other bytes, it takes a fraction of its 700 bytes.
void PutResult(CByteWriter& out, const Mp3Result& result) {
    // Viewing the record as bytes works only while Mp3Result is a plain struct with no strings,
    // vectors or pointers inside.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&result);
    const std::size_t size = sizeof result;
    out.Unsigned(size);
    std::size_t i = 0;
    while (i < size) {
        // Each round writes a count of zeros, a count of other bytes and then those bytes: 05 00
        // 00 07 becomes (0, 1, 05) and (2, 1, 07). Zeros at the very end give a last pair whose
        // literal count is 0.
        std::size_t zeros = 0;
        while (i + zeros < size && bytes[i + zeros] == 0) ++zeros;
        std::size_t literal = 0;
        while (i + zeros + literal < size && bytes[i + zeros + literal] != 0) ++literal;
        out.Unsigned(zeros);
        out.Unsigned(literal);
        out.Raw(bytes + i + zeros, literal);
        i += zeros + literal;
    }
}

bool GetResult(CByteReader& in, Mp3Result& result) {
    if (in.Unsigned() != sizeof result) return false;
    // The buffer starts as zeros, so a run of zeros only has to move i. It is copied to `result`
    // at the very end, so a damaged section leaves the caller's record as it was.
    unsigned char bytes[sizeof result] = {};
    std::size_t i = 0;
    while (i < sizeof result && in.Ok()) {
        const std::uint64_t zeros = in.Unsigned();
        const std::uint64_t literal = in.Unsigned();
        // The zeros are checked first, as otherwise the second subtraction could wrap below zero.
        // With 10 bytes left, zeros 8 and literal 3 are refused because 3 is more than 10 - 8 = 2.
        if (!in.Ok() || zeros > sizeof result - i || literal > sizeof result - i - zeros)
            return false;
        i += static_cast<std::size_t>(zeros);
        const char* raw = in.Raw(static_cast<std::size_t>(literal));
        if (!raw) return false;
        std::memcpy(bytes + i, raw, static_cast<std::size_t>(literal));
        i += static_cast<std::size_t>(literal);
    }
    if (!in.Ok()) return false;
    std::memcpy(&result, bytes, sizeof result);
    return true;
}

// PutTexts and GetTexts both go through this one list, so its order is the stored order. If two
// entries were swapped without raising kFormatVersion, old rows would load with texts in the wrong
// fields and no error.
std::vector<std::string Mp3Texts::*> TextFields() {
    return {&Mp3Texts::encoder,       &Mp3Texts::durationText,  &Mp3Texts::modeText,
            &Mp3Texts::scalefacUse,   &Mp3Texts::emphasisText,  &Mp3Texts::bitrateText,
            &Mp3Texts::typeText,      &Mp3Texts::sizeText,      &Mp3Texts::framesText,
            &Mp3Texts::frequencyText, &Mp3Texts::reservoirText, &Mp3Texts::completeText,
            &Mp3Texts::vbrText,       &Mp3Texts::indexText,     &Mp3Texts::syncErrorsText};
}

void PutTexts(CByteWriter& out, const Mp3Texts& texts) {
    for (auto field : TextFields()) out.Text(texts.*field);
    out.Signed(texts.quality);
}

void GetTexts(CByteReader& in, Mp3Texts& texts) {
    for (auto field : TextFields()) texts.*field = in.Text();
    texts.quality = static_cast<int>(in.Signed());
}

void PutOffsets(CByteWriter& out, const std::vector<std::int64_t>& offsets) {
    out.Unsigned(offsets.size());
    for (std::int64_t o : offsets) out.Signed(o);
}

std::vector<std::int64_t> GetOffsets(CByteReader& in) {
    const std::uint64_t count = in.Unsigned();
    std::vector<std::int64_t> offsets;
    // Each takes at least a byte: a count beyond what is left is a damaged row.
    if (!in.Ok() || count > in.Left()) {
        // Asking for one byte more than is left cannot succeed, and so leaves the reader failed.
        // The empty list is then dropped with the whole record, instead of passing for a file
        // without errors.
        in.Raw(in.Left() + 1);
        return offsets;
    }
    // The check above bounds this by the bytes at hand, so a damaged count cannot ask for a huge
    // block of memory.
    offsets.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count && in.Ok(); ++i) offsets.push_back(in.Signed());
    return offsets;
}

void PutGain(CByteWriter& out, const std::optional<LameTag::Gain>& gain) {
    // The flag tells a missing gain from one of 0 dB; the three values follow only after a 1.
    out.Unsigned(gain ? 1 : 0);
    if (!gain) return;
    out.Signed(gain->name);
    out.Signed(gain->originator);
    out.Double(gain->db);
}

std::optional<LameTag::Gain> GetGain(CByteReader& in) {
    if (in.Unsigned() == 0) return std::nullopt;
    LameTag::Gain gain;
    gain.name = static_cast<int>(in.Signed());
    gain.originator = static_cast<int>(in.Signed());
    gain.db = in.Double();
    return gain;
}

void PutLameTag(CByteWriter& out, const LameTag& tag) {
    out.Text(tag.version);
    for (int value : {tag.revision, tag.vbrMethod, tag.lowpassHz}) out.Signed(value);
    out.Unsigned(tag.peak ? 1 : 0);
    if (tag.peak) out.Double(*tag.peak);
    PutGain(out, tag.trackGain);
    PutGain(out, tag.albumGain);
    for (int value : {tag.athType, tag.athFlags, tag.abrBitrate, tag.encoderDelay,
                      tag.encoderPadding, tag.noiseShaping, tag.stereoMode})
        out.Signed(value);
    out.Unsigned(tag.unwise ? 1 : 0);
    out.Signed(tag.sourceRate);
    out.Double(tag.mp3GainDb);
    out.Signed(tag.surround);
    out.Signed(tag.presetCode);
    out.Text(tag.preset);
    out.Unsigned(tag.musicLength);
    out.Unsigned(tag.musicCrc);
    out.Unsigned(tag.tagCrc);
    out.Unsigned(static_cast<std::uint64_t>(tag.tagCrcRule));
}

LameTag GetLameTag(CByteReader& in) {
    LameTag tag;
    tag.version = in.Text();
    for (int* value : {&tag.revision, &tag.vbrMethod, &tag.lowpassHz})
        *value = static_cast<int>(in.Signed());
    if (in.Unsigned() != 0) tag.peak = in.Double();
    tag.trackGain = GetGain(in);
    tag.albumGain = GetGain(in);
    for (int* value : {&tag.athType, &tag.athFlags, &tag.abrBitrate, &tag.encoderDelay,
                       &tag.encoderPadding, &tag.noiseShaping, &tag.stereoMode})
        *value = static_cast<int>(in.Signed());
    tag.unwise = in.Unsigned() != 0;
    tag.sourceRate = static_cast<int>(in.Signed());
    tag.mp3GainDb = in.Double();
    tag.surround = static_cast<int>(in.Signed());
    tag.presetCode = static_cast<int>(in.Signed());
    tag.preset = in.Text();
    tag.musicLength = static_cast<std::uint32_t>(in.Unsigned());
    tag.musicCrc = static_cast<std::uint16_t>(in.Unsigned());
    tag.tagCrc = static_cast<std::uint16_t>(in.Unsigned());
    const std::uint64_t rule = in.Unsigned();
    // `None` is taken as the highest rule value, and anything above it fails the reader. A rule
    // added after `None` has to move this bound, or rows that hold it would be read as damaged.
    if (rule > static_cast<std::uint64_t>(LameTag::TagCrcRule::None)) in.Raw(in.Left() + 1);
    tag.tagCrcRule = static_cast<LameTag::TagCrcRule>(rule);
    return tag;
}

void PutIntegrity(CByteWriter& out, const IntegrityReport& report) {
    out.Unsigned(report.lameTag ? 1 : 0);
    if (report.lameTag) PutLameTag(out, *report.lameTag);
    // Enums are stored by number here and for the problems below, so renumbering MusicCrcState or
    // ProblemSeverity would change what older rows say.
    out.Unsigned(static_cast<std::uint64_t>(report.musicCrc));
    out.Text(report.musicCrcVerdict);
    out.Signed(report.exact.audioFrames);
    out.Double(report.exact.durationMs);
    out.Unsigned(report.exact.gaplessSamples ? 1 : 0);
    if (report.exact.gaplessSamples) out.Signed(*report.exact.gaplessSamples);
    out.Unsigned(report.exact.gaplessDurationMs ? 1 : 0);
    if (report.exact.gaplessDurationMs) out.Double(*report.exact.gaplessDurationMs);
    out.Double(report.exact.bitrateKbps);
    out.Signed(report.frameCrc.protectedFrames);
    out.Signed(report.frameCrc.errors);
    PutOffsets(out, report.frameCrc.firstErrorOffsets);
    PutOffsets(out, report.firstSyncErrorOffsets);
    out.Unsigned(report.problems.size());
    for (const Problem& p : report.problems) {
        out.Text(p.kind);
        out.Unsigned(static_cast<std::uint64_t>(p.severity));
        out.Text(p.text);
        out.Signed(p.offset);
    }
    out.Text(report.evidence);
    out.Unsigned(report.codedBandwidthHz ? 1 : 0);
    if (report.codedBandwidthHz) out.Double(*report.codedBandwidthHz);
    out.Signed(report.codedBandwidthGranules);
}

// Expects a freshly made report: fields whose flag is 0 are left untouched, and problems are added
// to the list already there.
void GetIntegrity(CByteReader& in, IntegrityReport& report) {
    if (in.Unsigned() != 0) report.lameTag = GetLameTag(in);
    const std::uint64_t crc = in.Unsigned();
    if (crc > static_cast<std::uint64_t>(MusicCrcState::NeverFilled)) in.Raw(in.Left() + 1);
    report.musicCrc = static_cast<MusicCrcState>(crc);
    report.musicCrcVerdict = in.Text();
    report.exact.audioFrames = in.Signed();
    report.exact.durationMs = in.Double();
    if (in.Unsigned() != 0) report.exact.gaplessSamples = in.Signed();
    if (in.Unsigned() != 0) report.exact.gaplessDurationMs = in.Double();
    report.exact.bitrateKbps = in.Double();
    report.frameCrc.protectedFrames = in.Signed();
    report.frameCrc.errors = in.Signed();
    report.frameCrc.firstErrorOffsets = GetOffsets(in);
    report.firstSyncErrorOffsets = GetOffsets(in);
    const std::uint64_t problems = in.Unsigned();
    if (!in.Ok() || problems > in.Left()) {
        in.Raw(in.Left() + 1);
        return;
    }
    for (std::uint64_t i = 0; i < problems && in.Ok(); ++i) {
        Problem p;
        p.kind = in.Text();
        const std::uint64_t severity = in.Unsigned();
        // A severity out of range fails the reader, which ends the loop after this round. The
        // problem still joins the list, but the decoder drops the record.
        if (severity > static_cast<std::uint64_t>(ProblemSeverity::Error)) in.Raw(in.Left() + 1);
        p.severity = static_cast<ProblemSeverity>(severity);
        p.text = in.Text();
        p.offset = in.Signed();
        report.problems.push_back(std::move(p));
    }
    report.evidence = in.Text();
    if (in.Unsigned() != 0) report.codedBandwidthHz = in.Double();
    report.codedBandwidthGranules = in.Signed();
}

void PutSection(CByteWriter& out, SectionTag tag, const CByteWriter& section) {
    out.Unsigned(tag);
    out.Text(section.Bytes());
}

}  // namespace

std::string EncodeScanRecord(const ScanRecord& record) {
    CByteWriter out;
    out.Unsigned(kFormatVersion);
    out.Unsigned(static_cast<std::uint64_t>(record.outcome));
    out.Text(record.error);
    // Each section gets a writer of its own because its length must be known before its bytes go
    // out. The three are written for NotMp3 and Failed too, as the decoder refuses a record that
    // lacks one.
    CByteWriter result;
    PutResult(result, record.result);
    PutSection(out, kResult, result);
    CByteWriter texts;
    PutTexts(texts, record.texts);
    PutSection(out, kTexts, texts);
    CByteWriter integrity;
    PutIntegrity(integrity, record.integrity);
    PutSection(out, kIntegrity, integrity);
    return out.Take();
}

std::optional<ScanRecord> DecodeScanRecord(const std::string& bytes) {
    CByteReader in(bytes);
    if (in.Unsigned() != kFormatVersion || !in.Ok()) return std::nullopt;
    ScanRecord record;
    const std::uint64_t outcome = in.Unsigned();
    if (outcome > static_cast<std::uint64_t>(CachedOutcome::Failed)) return std::nullopt;
    record.outcome = static_cast<CachedOutcome>(outcome);
    record.error = in.Text();
    bool sawResult = false, sawTexts = false, sawIntegrity = false;
    while (in.Ok() && !in.AtEnd()) {
        const std::uint64_t tag = in.Unsigned();
        const std::string payload = in.Text();
        if (!in.Ok()) return std::nullopt;
        CByteReader section(payload);
        switch (tag) {
            case kResult:
                sawResult = GetResult(section, record.result);
                break;
            case kTexts:
                GetTexts(section, record.texts);
                sawTexts = section.Ok();
                break;
            case kIntegrity:
                GetIntegrity(section, record.integrity);
                sawIntegrity = section.Ok();
                break;
            default:
                continue;  // a later section this version does not read
        }
        // Leftover bytes are refused like a failed read. If PutTexts gained a field at its end
        // without a new version, a reader lacking that field would stop here.
        if (!section.Ok() || !section.AtEnd()) return std::nullopt;
    }
    // The loop also ends when the reader fails, so Ok is asked again. The flags catch a row cut
    // off exactly between two sections, which reads without an error but is not whole.
    if (!in.Ok() || !sawResult || !sawTexts || !sawIntegrity) return std::nullopt;
    return record;
}
