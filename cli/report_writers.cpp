#include "cli/report_writers.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "details/copy_info.h"
#include "engine/big_endian.h"
#include "filelist/export_writers.h"
#include "filelist/list_item.h"
#include "filelist/product_info.h"
#include "filelist/utf8_text.h"

namespace {

std::unique_ptr<LVItemData> RowItem(const FileReport& report) {
    auto item = MakeListItem(report.path);
    item->result = report.result;
    item->texts = report.texts;
    item->bScanned = true;
    return item;
}

std::string CString(const char* buffer, std::size_t size) {
    return std::string(buffer, strnlen(buffer, size));
}

// One field of a report: its name and its value, a number, a text or a list of numbers.
struct Field {
    enum Kind { Number, Text, Numbers, Null } kind;
    std::string name;
    long long number = 0;
    std::string text;
    std::vector<long long> numbers;
};

template <typename T, std::size_t N>
std::vector<long long> List(const T (&values)[N]) {
    return std::vector<long long>(std::begin(values), std::end(values));
}

// Every field of a report in one fixed order: the JSON members and the CSV columns. Files
// without a result (not MP3, unreadable) give only the first four.
std::vector<Field> ReportFields(const FileReport& r, bool withResult) {
    std::vector<Field> f;
    auto num = [&f](const char* name, long long v) {
        f.push_back({Field::Number, name, v, {}, {}});
    };
    auto text = [&f](const char* name, const std::string& v) {
        f.push_back({Field::Text, name, 0, v, {}});
    };
    auto nums = [&f](const char* name, std::vector<long long> v) {
        f.push_back({Field::Numbers, name, 0, {}, std::move(v)});
    };
    auto null = [&f](const char* name) { f.push_back({Field::Null, name, 0, {}, {}}); };

    text("path", r.path);
    text("status", StatusText(r.status));
    if (r.error.empty())
        null("error");
    else
        text("error", r.error);
    const char* grade = r.HasRow() ? QualityWord(r.texts.quality) : nullptr;
    if (grade)
        text("grade", grade);
    else
        null("grade");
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

class CExportWriter : public CReportWriter {
public:
    CExportWriter(bool xml, std::vector<int> columns) : m_xml(xml), m_columns(std::move(columns)) {}

    std::string Head() override {
        return m_xml ? XmlExportHead() : TextExportHead(m_catalogue, m_columns);
    }
    std::string Entry(const FileReport& report) override {
        if (!report.HasRow()) return {};
        const auto item = RowItem(report);
        return m_xml ? XmlExportRow(m_catalogue, m_columns, *item)
                     : TextExportRow(m_catalogue, m_columns, *item);
    }
    std::string Tail() override { return m_xml ? XmlExportTail() : std::string(); }

private:
    bool m_xml;
    std::vector<int> m_columns;
    CColumnCatalogue m_catalogue;
};

class CJsonWriter : public CReportWriter {
public:
    std::string Head() override { return "["; }
    std::string Entry(const FileReport& report) override {
        std::string out = m_first ? "\n{" : ",\n{";
        m_first = false;
        bool first = true;
        bool inXing = false;  // the "xing." fields come last and make one nested object
        for (const Field& field : ReportFields(report, report.HasRow())) {
            std::string name = field.name;
            if (name.rfind("xing.", 0) == 0) {
                name = name.substr(5);
                if (!inXing) {
                    out += first ? "" : ",";
                    out += "\"xing\":{";
                    inXing = true;
                    first = true;
                }
            }
            out += first ? "" : ",";
            first = false;
            out += JsonString(name) + ":";
            switch (field.kind) {
                case Field::Number:
                    out += std::to_string(field.number);
                    break;
                case Field::Text:
                    out += JsonString(field.text);
                    break;
                case Field::Numbers:
                    out += "[" + JoinNumbers(field.numbers, ",") + "]";
                    break;
                case Field::Null:
                    out += "null";
                    break;
            }
        }
        if (inXing) out += "}";
        return out + "}";
    }
    std::string Tail() override { return m_first ? "]\n" : "\n]\n"; }

private:
    bool m_first = true;
};

class CCsvWriter : public CReportWriter {
public:
    std::string Head() override {
        std::string line;
        for (const std::string& name : CsvHeaderNames()) {
            if (!line.empty()) line += ",";
            line += CsvField(name);
        }
        return line + "\r\n";
    }
    std::string Entry(const FileReport& report) override {
        const std::vector<Field> fields = ReportFields(report, report.HasRow());
        std::string line;
        const std::size_t columns = CsvHeaderNames().size();
        for (std::size_t i = 0; i < columns; ++i) {
            if (i) line += ",";
            if (i >= fields.size()) continue;
            const Field& field = fields[i];
            switch (field.kind) {
                case Field::Number:
                    line += std::to_string(field.number);
                    break;
                case Field::Text:
                    line += CsvField(field.text);
                    break;
                case Field::Numbers:
                    line += JoinNumbers(field.numbers, " ");
                    break;
                case Field::Null:
                    break;
            }
        }
        return line + "\r\n";
    }
    std::string Tail() override { return {}; }
};

class CDetailsWriter : public CReportWriter {
public:
    std::string Head() override { return {}; }
    std::string Entry(const FileReport& report) override {
        if (report.status != FileStatus::Scanned) return {};
        std::string text = m_first ? std::string() : std::string("\r\n");
        m_first = false;
        return text +
               BuildCopyInfoText(report.result, report.path, VersionTitle(), MakerWebAddress());
    }
    std::string Tail() override { return {}; }

private:
    bool m_first = true;
};

}  // namespace

std::unique_ptr<CReportWriter> MakeReportWriter(OutputFormat format, bool details,
                                                const std::vector<int>& columns) {
    if (details) return std::make_unique<CDetailsWriter>();
    switch (format) {
        case OutputFormat::Table:
            return std::make_unique<CExportWriter>(false, columns);
        case OutputFormat::Xml:
            return std::make_unique<CExportWriter>(true, columns);
        case OutputFormat::Json:
            return std::make_unique<CJsonWriter>();
        case OutputFormat::Csv:
            return std::make_unique<CCsvWriter>();
    }
    return std::make_unique<CExportWriter>(false, columns);
}

std::string JsonString(const std::string& text) {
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
    if (valid.find_first_of(",\"\r\n") == std::string::npos) return valid;
    std::string out = "\"";
    for (char c : valid) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::vector<std::string> CsvHeaderNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Field& f : ReportFields(FileReport{}, true)) n.push_back(f.name);
        return n;
    }();
    return names;
}
