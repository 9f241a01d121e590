/*
 * Turns file reports into JSON or CSV records. ReportFields flattens a report into one ordered
 * list of typed fields, and both writers render that list, so the two formats agree on names and
 * order. The JSON writer folds dotted names back into nested objects; the CSV writer keeps them
 * flat under a header obtained from an empty report. A writer is driven as Head, then an Entry for
 * each report, then Tail, as BuildRecordDocument does; the JSON one remembers whether an entry was
 * written.
 */
#include "filelist/record_writers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/big_endian.h"
#include "filelist/export_writers.h"
#include "filelist/list_item.h"
#include "filelist/utf8_text.h"

namespace {

// The search for the closing zero is bounded by the array's size, so a tag that fills its buffer
// without one is not read past the end. Bytes after the first zero are dropped.
std::string CString(const char* buffer, std::size_t size) {
    return std::string(buffer, strnlen(buffer, size));
}

// One field of a report: its name and its value, a number, a text, a list or a table of
// records. A field named "group.member" belongs to the nested object "group" in JSON.
struct Field {
    // The kind says which of the value members counts; the others keep their defaults. A field
    // left at Null prints as null in JSON and as an empty cell in CSV.
    enum Kind { Number, Text, Numbers, Null, Real, Bool, Records } kind = Null;
    std::string name;
    long long number = 0;
    std::string text;
    std::vector<long long> numbers;
    double real = 0;
    bool flag = false;
    bool wholeGroupNull = false;              // the group is absent: JSON writes null for all of it
    // Held apart from the records, so that a table without records still yields its CSV columns.
    std::vector<std::string> members;         // Records: the members' names
    std::vector<std::vector<Field>> records;  // Records: one list of member fields each
};

template <typename T, std::size_t N>
std::vector<long long> List(const T (&values)[N]) {
    return std::vector<long long>(std::begin(values), std::end(values));
}

Field MakeField(Field::Kind kind, std::string name) {
    Field field;
    field.kind = kind;
    field.name = std::move(name);
    return field;
}
Field NumberField(std::string name, long long v) {
    Field field = MakeField(Field::Number, std::move(name));
    field.number = v;
    return field;
}
Field TextField(std::string name, std::string v) {
    Field field = MakeField(Field::Text, std::move(name));
    field.text = std::move(v);
    return field;
}
Field NumbersField(std::string name, std::vector<long long> v) {
    Field field = MakeField(Field::Numbers, std::move(name));
    field.numbers = std::move(v);
    return field;
}
Field NullField(std::string name) { return MakeField(Field::Null, std::move(name)); }
Field RealField(std::string name, double v) {
    Field field = MakeField(Field::Real, std::move(name));
    field.real = v;
    return field;
}
Field BoolField(std::string name, bool v) {
    Field field = MakeField(Field::Bool, std::move(name));
    field.flag = v;
    return field;
}
Field OptionalReal(std::string name, const std::optional<double>& v) {
    return v ? RealField(std::move(name), *v) : NullField(std::move(name));
}

const char* SeverityWord(ProblemSeverity severity) {
    switch (severity) {
        case ProblemSeverity::Info:
            return "info";
        case ProblemSeverity::Warning:
            return "warning";
        case ProblemSeverity::Error:
            return "error";
    }
    return "info";
}

// The LAME tag's members, every one null when the file has no tag.
std::vector<Field> LameTagFields(const IntegrityReport& report) {
    const std::optional<LameTag>& tag = report.lameTag;
    // A missing tag is replaced by a default one, so that the same list of fields is built either
    // way; the loop below then turns each field into null. CSV keeps its columns this way, and the
    // JSON writer prints the whole group as a single null.
    const LameTag t = tag.value_or(LameTag{});
    auto gain = [](const std::optional<LameTag::Gain>& g) {
        return g ? std::optional<double>(g->db) : std::nullopt;
    };
    std::vector<Field> f = {
        TextField("version", t.version),
        NumberField("revision", t.revision),
        NumberField("vbrMethod", t.vbrMethod),
        NumberField("lowpassHz", t.lowpassHz),
        OptionalReal("peak", t.peak),
        OptionalReal("trackGainDb", gain(t.trackGain)),
        OptionalReal("albumGainDb", gain(t.albumGain)),
        NumberField("athType", t.athType),
        NumberField("abrBitrate", t.abrBitrate),
        NumberField("encoderDelay", t.encoderDelay),
        NumberField("encoderPadding", t.encoderPadding),
        NumberField("noiseShaping", t.noiseShaping),
        NumberField("stereoMode", t.stereoMode),
        BoolField("unwise", t.unwise),
        NumberField("sourceRate", t.sourceRate),
        RealField("mp3GainDb", t.mp3GainDb),
        NumberField("surround", t.surround),
        TextField("preset", t.preset),
        NumberField("musicLength", t.musicLength),
        NumberField("musicCrc", t.musicCrc),
        NumberField("tagCrc", t.tagCrc),
        BoolField("tagCrcOk", t.tagCrcOk()),
        t.tagCrcRule == LameTag::TagCrcRule::Lame     ? TextField("tagCrcRule", "lame")
        : t.tagCrcRule == LameTag::TagCrcRule::FFmpeg ? TextField("tagCrcRule", "ffmpeg")
                                                      : NullField("tagCrcRule"),
        // Only a checked CRC is true or false; a tag whose CRC was never filled says nothing.
        report.musicCrc == MusicCrcState::NotChecked ||
                report.musicCrc == MusicCrcState::NeverFilled
            ? NullField("musicCrcOk")
            : BoolField("musicCrcOk", report.musicCrc == MusicCrcState::Intact),
        TextField("musicCrcVerdict", report.musicCrcVerdict),
    };
    for (Field& field : f) {
        field.name = "lameTag." + field.name;
        if (!tag) {
            field = NullField(field.name);
            field.wholeGroupNull = true;
        }
    }
    return f;
}

// After the fields every scan has: the integrity report, its groups nested in JSON.
void AppendIntegrityFields(const IntegrityReport& report, std::vector<Field>& f) {
    for (Field& field : LameTagFields(report)) f.push_back(std::move(field));
    const ExactFigures& e = report.exact;
    // The fields of one group must be pushed in a row: the JSON writer opens an object whenever
    // the prefix changes, so a group split in two would give the same member name twice.
    f.push_back(NumberField("exact.audioFrames", e.audioFrames));
    f.push_back(RealField("exact.durationMs", e.durationMs));
    f.push_back(e.gaplessSamples ? NumberField("exact.gaplessSamples", *e.gaplessSamples)
                                 : NullField("exact.gaplessSamples"));
    f.push_back(RealField("exact.bitrateKbps", e.bitrateKbps));
    const FrameCrcFigures& c = report.frameCrc;
    f.push_back(NumberField("frameCrc.protected", c.protectedFrames));
    f.push_back(NumberField("frameCrc.errors", c.errors));
    f.push_back(NumbersField("frameCrc.firstErrorOffsets",
                             {c.firstErrorOffsets.begin(), c.firstErrorOffsets.end()}));
    Field problems = MakeField(Field::Records, "problems");
    // These names must follow the order of the fields in each record below, because CsvCells uses
    // one index for both.
    problems.members = {"kind", "severity", "text", "offset"};
    for (const Problem& p : report.problems) {
        // A negative offset stands for no position and becomes null, while 0 is still written as a
        // number.
        problems.records.push_back(
            {TextField("kind", p.kind), TextField("severity", SeverityWord(p.severity)),
             TextField("text", p.text),
             p.offset < 0 ? NullField("offset") : NumberField("offset", p.offset)});
    }
    f.push_back(std::move(problems));
    f.push_back(TextField("evidence", report.evidence));
}

// The spectrum's figures, after everything else; every one null for a file without them.
void AppendSpectrumFields(const FileReport& report, std::vector<Field>& f) {
    const SpectrumFigures s = report.spectrum.value_or(SpectrumFigures{});
    std::vector<Field> group = {
        OptionalReal("cutoffHz", s.cutoffHz),
        RealField("expectedCutoffHz", s.expectedCutoffHz),
        OptionalReal("cliffDb", s.cliffDb),
        TextField("verdict", s.verdict),
        s.sourceKbps ? NumberField("sourceKbps", *s.sourceKbps) : NullField("sourceKbps"),
        RealField("confidence", s.confidence),
    };
    for (Field& field : group) {
        field.name = "spectrum." + field.name;
        if (!report.spectrum) {
            field = NullField(field.name);
            field.wholeGroupNull = true;
        }
        f.push_back(std::move(field));
    }
}

// Every field of a report in one fixed order: the JSON members and the CSV columns. Files
// without a result (not MP3, unreadable) give only the first four.
std::vector<Field> ReportFields(const FileReport& r, bool withResult, bool spectrum) {
    std::vector<Field> f;
    f.reserve(104);  // every field of a scanned file, without growing
    auto num = [&f](const char* name, long long v) { f.push_back(NumberField(name, v)); };
    auto text = [&f](const char* name, const std::string& v) { f.push_back(TextField(name, v)); };
    auto nums = [&f](const char* name, std::vector<long long> v) {
        f.push_back(NumbersField(name, std::move(v)));
    };
    auto null = [&f](const char* name) { f.push_back(NullField(name)); };

    text("path", r.path);
    text("status", StatusText(r.status));
    if (r.error.empty())
        null("error");
    else
        text("error", r.error);
    // Only a report with a row is asked for a grade, and QualityWord may still answer nullptr;
    // both cases end as null.
    const char* grade = r.HasRow() ? QualityWord(r.texts.quality) : nullptr;
    if (grade)
        text("grade", grade);
    else
        null("grade");
    // The short list has no dotted names, so a JSON entry without a result is a flat object of
    // four members.
    if (!withResult) return f;

    const Mp3Texts& t = r.texts;
    text("encoder", t.encoder);
    text("durationText", t.durationText);
    text("modeText", t.modeText);
    text("scalefacUse", t.scalefacUse);
    text("emphasisText", t.emphasisText);
    text("bitrateText", t.bitrateText);
    text("typeText", t.typeText);
    text("sizeText", t.sizeText);
    text("framesText", t.framesText);
    text("frequencyText", t.frequencyText);
    text("reservoirText", t.reservoirText);
    text("completeText", t.completeText);
    text("vbrText", t.vbrText);
    text("indexText", t.indexText);
    text("syncErrorsText", t.syncErrorsText);
    num("quality", t.quality);

    const Mp3Result& m = r.result;
    text("streamTag", CString(m.streamTag, sizeof m.streamTag));
    nums("bitrateHist", List(m.bitrateHist));
    num("longGranules", m.longGranules);
    num("shortGranules", m.shortGranules);
    num("mixedGranules", m.mixedGranules);
    nums("modeExtCount", List(m.modeExtCount));
    num("frames", m.frames);
    num("duration", m.duration);
    num("fileSize", m.fileSize);
    num("sampleRate", m.sampleRate);
    num("lsf", m.lsf);
    num("channels", m.channels);
    num("layer", m.layer);
    num("mode", m.mode);
    num("maxReservoir", m.maxReservoir);
    num("syncErrors", m.syncErrors);
    num("padding", m.padding);
    num("scfsi", m.scfsi);
    num("scalefacScale", m.scalefacScale);
    num("copyright", m.copyright);
    num("original", m.original);
    num("vbr", m.vbr);
    num("cueSheet", m.cueSheet);
    num("lastFrameWhole", m.lastFrameWhole);
    num("allFramesRead", m.allFramesRead);
    num("emphasis", m.emphasis);
    num("avgBitrate", m.avgBitrate);
    nums("tailBytes", List(m.tailBytes));
    num("xingFound", m.xingFound);
    text("xing.magic", CString(m.xing.magic, sizeof m.xing.magic));
    num("xing.flags", m.xing.flags);
    num("xing.frameCount", m.xing.frameCount);
    num("xing.byteCount", BigEndian32(m.xing.byteCount));
    nums("xing.toc", List(m.xing.toc));
    AppendIntegrityFields(r.integrity, f);
    // After every field a plain scan had, so that no older column moves; the spectrum's, which
    // only --spectrum adds, come after it.
    f.push_back(OptionalReal("codedBandwidthHz", r.integrity.codedBandwidthHz));
    num("codedBandwidthGranules", r.integrity.codedBandwidthGranules);
    if (spectrum) AppendSpectrumFields(r, f);
    return f;
}

std::string JoinNumbers(const std::vector<long long>& values, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += separator;
        out += std::to_string(values[i]);
    }
    return out;
}

// The shortest text that reads back as the same double; JSON has no infinity nor NaN.
std::string RealText(double value) {
    // An empty text is the signal for a value that cannot be written: JsonValue turns it into
    // null, and CsvValue leaves the cell empty.
    if (!std::isfinite(value)) return {};
    char buffer[32];
    // to_chars ignores the locale, so the decimal separator stays a point, as JSON requires. It
    // writes no closing zero, hence the string built from both ends; 32 characters are enough for
    // the shortest form of a double.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string JsonValue(const Field& field) {
    switch (field.kind) {
        case Field::Number:
            return std::to_string(field.number);
        case Field::Text:
            return JsonString(field.text);
        case Field::Numbers:
            return "[" + JoinNumbers(field.numbers, ",") + "]";
        case Field::Real: {
            const std::string text = RealText(field.real);
            return text.empty() ? "null" : text;
        }
        case Field::Bool:
            return field.flag ? "true" : "false";
        case Field::Records: {
            // Records recurse into this function, so a member follows the same rules as a field at
            // the top: a problem at 7 ends in "offset":7, one without a position in "offset":null.
            // No records give "[]".
            std::string out = "[";
            for (std::size_t i = 0; i < field.records.size(); ++i) {
                out += i ? ",{" : "{";
                bool first = true;
                for (const Field& member : field.records[i]) {
                    out += first ? "" : ",";
                    first = false;
                    out += JsonString(member.name) + ":" + JsonValue(member);
                }
                out += "}";
            }
            return out + "]";
        }
        case Field::Null:
            break;
    }
    return "null";
}

std::string CsvValue(const Field& field) {
    switch (field.kind) {
        case Field::Number:
            return std::to_string(field.number);
        case Field::Text:
            return CsvField(field.text);
        case Field::Numbers:
            // Blanks rather than commas part the numbers, so that a list such as "3 0 12" stays in
            // one cell without quotes.
            return JoinNumbers(field.numbers, " ");
        case Field::Real:
            return RealText(field.real);
        case Field::Bool:
            return field.flag ? "true" : "false";
        case Field::Records:  // spread over one column per member by CsvCells
        case Field::Null:
            break;
    }
    return {};
}

// The CSV columns of some fields, names and cells: a table of records gives one column per
// member ("problems.kind"), its records' values in it separated by " | ".
std::vector<std::pair<std::string, std::string>> CsvCells(const std::vector<Field>& fields) {
    std::vector<std::pair<std::string, std::string>> cells;
    for (const Field& field : fields) {
        if (field.kind != Field::Records) {
            cells.emplace_back(field.name, CsvValue(field));
            continue;
        }
        // The outer loop runs over the member names, not the records, so a report without problems
        // still gives its four cells, empty, and the columns after them keep their place.
        for (std::size_t m = 0; m < field.members.size(); ++m) {
            std::string joined;
            for (std::size_t i = 0; i < field.records.size(); ++i) {
                if (i) joined += " | ";
                const Field& member = field.records[i][m];
                // A text member is joined raw, because CsvField quotes the finished cell once as a
                // whole; escaping it here too would double its quotes twice. Two problems of kinds
                // "a" and "b" give the single cell "a | b".
                joined += member.kind == Field::Text ? member.text : CsvValue(member);
            }
            cells.emplace_back(field.name + "." + field.members[m], CsvField(joined));
        }
    }
    return cells;
}

// Writes an array of objects, one entry at a time. The comma goes in front of an entry, so the
// number of entries need not be known ahead; m_first carries this from call to call, which limits
// a writer to one document.
class CJsonWriter : public CReportWriter {
public:
    explicit CJsonWriter(bool spectrum) : m_spectrum(spectrum) {}
    std::string Head() override { return "["; }
    // Rebuilds the nesting from the flat list in one pass, keeping the open group and whether a
    // comma is due. The fields "xingFound" and "xing.flags" become "xingFound":1,"xing":{"flags":0
    // and the brace is closed once a field with another prefix arrives.
    std::string Entry(const FileReport& report) override {
        std::string out = m_first ? "\n{" : ",\n{";
        m_first = false;
        bool first = true;
        std::string group;  // the nested object being written ("xing", "lameTag", ...)
        bool groupIsNull = false;
        for (const Field& field : ReportFields(report, report.HasRow(), m_spectrum)) {
            const auto dot = field.name.find('.');
            const std::string fieldGroup =
                dot == std::string::npos ? std::string() : field.name.substr(0, dot);
            if (fieldGroup != group) {
                // A null group opened no brace, so it must not close one.
                if (!group.empty() && !groupIsNull) out += "}";
                group = fieldGroup;
                groupIsNull = false;
                if (!group.empty()) {
                    out += first ? "" : ",";
                    out += JsonString(group) + ":";
                    // The first field of a group speaks for all of it, so the flag has to be set
                    // on every field of an absent group or on none.
                    groupIsNull = field.wholeGroupNull;
                    out += groupIsNull ? "null" : "{";
                    first = !groupIsNull;
                    if (groupIsNull) continue;
                }
            } else if (groupIsNull) {
                // The other members of a null group are dropped here; written out, they would land
                // in the enclosing object.
                continue;
            }
            out += first ? "" : ",";
            first = false;
            out += JsonString(dot == std::string::npos ? field.name : field.name.substr(dot + 1)) +
                   ":" + JsonValue(field);
        }
        // The last group has no later field to close it: with the spectrum fields on, a full list
        // ends inside one.
        if (!group.empty() && !groupIsNull) out += "}";
        return out + "}";
    }
    // Without entries the document is "[]" on one line; otherwise the closing bracket gets a line
    // of its own.
    std::string Tail() override { return m_first ? "]\n" : "\n]\n"; }

private:
    bool m_spectrum;
    bool m_first = true;
};

// Writes a header line and one line for each report, with no state changing between calls. Header
// and entries read the same spectrum flag, so they agree on the columns.
class CCsvWriter : public CReportWriter {
public:
    explicit CCsvWriter(bool spectrum) : m_spectrum(spectrum) {}
    std::string Head() override {
        std::string line;
        for (const std::string& name : CsvHeaderNames(m_spectrum)) {
            if (!line.empty()) line += ",";
            line += CsvField(name);
        }
        return line + "\r\n";
    }
    std::string Entry(const FileReport& report) override {
        const auto cells = CsvCells(ReportFields(report, report.HasRow(), m_spectrum));
        std::string line;
        const std::size_t columns = CsvHeaderNames(m_spectrum).size();
        // Runs over the header's length, not the cells': a report without a row has only four
        // cells, and the rest of its line is filled with bare commas, so that all lines have the
        // same number of columns.
        for (std::size_t i = 0; i < columns; ++i) {
            if (i) line += ",";
            if (i < cells.size()) line += cells[i].second;
        }
        return line + "\r\n";
    }
    std::string Tail() override { return {}; }

private:
    bool m_spectrum;
};

}  // namespace

std::unique_ptr<CReportWriter> MakeJsonWriter(bool spectrum) {
    return std::make_unique<CJsonWriter>(spectrum);
}

std::unique_ptr<CReportWriter> MakeCsvWriter(bool spectrum) {
    return std::make_unique<CCsvWriter>(spectrum);
}

std::string JsonString(const std::string& text) {
    // Validity comes first, because a path may hold whatever bytes the file system allows, while
    // JSON must be Unicode text.
    const std::string valid = ValidUtf8(text);
    std::string out = "\"";
    for (char c : valid) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string CsvField(const std::string& text) {
    const std::string valid = ValidUtf8(text);
    // Quotes go only around text that needs them: ab stays bare, a,b becomes "a,b" and a"b becomes
    // "a""b".
    if (valid.find_first_of(",\"\r\n") == std::string::npos) return valid;
    std::string out = "\"";
    for (char c : valid) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The names come from the same code as the cells: an empty report, passed as having a result,
// still yields every field, since absent groups give nulls under their own names. A field added to
// ReportFields must therefore be pushed whatever the report holds, or header and entries would
// drift apart.
std::vector<std::string> CsvHeaderNames(bool spectrum) {
    auto make = [](bool withSpectrum) {
        std::vector<std::string> n;
        for (const auto& cell : CsvCells(ReportFields(FileReport{}, true, withSpectrum)))
            n.push_back(cell.first);
        return n;
    };
    // Both lists are built on the first call and kept, because CCsvWriter asks for the header at
    // every entry.
    static const std::vector<std::string> plain = make(false);
    static const std::vector<std::string> withSpectrum = make(true);
    return spectrum ? withSpectrum : plain;
}

FileReport ItemFileReport(const LVItemData& item) {
    // An item with a failure reason becomes a report made from its path and that reason alone; its
    // figures are not copied.
    if (item.unreadable) return UnscannedFileReport(item.strPath, *item.unreadable);
    FileReport report;
    report.path = item.strPath;
    // The status is set without a look at bScanned, so the choice of scanned rows is up to the
    // caller.
    report.status = FileStatus::Scanned;
    report.result = item.result;
    report.texts = item.texts;
    report.integrity = item.integrity;
    return report;
}

// Expects a fresh writer: a JSON writer that has already written an entry would put a comma right
// after the opening bracket. The row pointers must not be null, as each is dereferenced.
std::string BuildRecordDocument(CReportWriter& writer, const std::vector<const LVItemData*>& rows) {
    std::string document = writer.Head();
    for (const LVItemData* item : rows) document += writer.Entry(ItemFileReport(*item));
    return document + writer.Tail();
}
