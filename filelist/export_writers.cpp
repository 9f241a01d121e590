/*
 * Turns list items into text or XML documents held in strings. Both formats take their titles and
 * cell values from the column catalogue, with the grade replaced by a fixed word, and both are put
 * together from a head and one piece per item, XML adding a tail. Values are escaped for XML, and
 * padded or cut to a common width for text.
 */
#include "filelist/export_writers.h"

#include "filelist/utf8_text.h"
#include "platform/runtime/path_names.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// Plain ASCII ranges, independent of the locale; a byte of an accented UTF-8 letter does not
// count.
bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Characters allowed in an XML 1.0 document.
bool IsXmlChar(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

ExportFormat ExportFormatForPath(const std::string& path) {
    // Only the file name is searched, so a dot in a folder name is not taken for an extension.
    const std::string name = FileNameOfPath(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return ExportFormat::Unrecognized;
    // Keeps the dot and starts at the last one: "list.old.xml" gives ".xml". The comparison is
    // case-sensitive.
    const std::string ext = name.substr(dot);
    if (ext == ".txt") return ExportFormat::Text;
    if (ext == ".xml") return ExportFormat::Xml;
    return ExportFormat::Unrecognized;
}

const char* QualityWord(int quality) {
    switch (quality) {
        case 0:
            return "bad";
        case 1:
            return "fair";
        case 2:
            return "good";
        default:
            return nullptr;
    }
}

std::string ExportCellValue(const CColumnCatalogue& catalogue, int columnId,
                            const LVItemData& item) {
    if (columnId == kColumnQuality) {
        // A grade outside 0 to 2 has no word and falls through to the text of the cell.
        if (const char* word = QualityWord(item.texts.quality)) return word;
    }
    return catalogue.GetColumnText(columnId, item);
}

// An element name cannot contain blanks, so one word of the title is used: the last if it starts
// with an ASCII letter or digit, else the first. "Stereo Mode" gives "Mode", "Fréq. (Hz)" gives
// "Fréq.", and "Nom " gives "Nom" because nothing follows its blank.
std::string XmlTagForTitle(const std::string& title) {
    const auto firstBlank = title.find(' ');
    if (firstBlank == std::string::npos) return title;
    const std::string first = title.substr(0, firstBlank);
    const std::string last = title.substr(title.rfind(' ') + 1);
    return !last.empty() && IsAsciiAlnum(last[0]) ? last : first;
}

std::string XmlEscape(const std::string& value) {
    std::string out;
    out.reserve(value.size() + 8);
    std::size_t i = 0;
    while (i < value.size()) {
        const std::size_t start = i;
        char32_t cp = 0;
        // The loop has no step of its own: it relies on DecodeUtf8 moving i forward, after a
        // failure too. Bad bytes and characters XML forbids become U+FFFD.
        if (!DecodeUtf8(value, i, cp) || !IsXmlChar(cp)) {
            AppendUtf8(out, 0xFFFD);
            continue;
        }
        // Quotes pass unchanged, which is enough for text between tags but not for an attribute
        // value.
        switch (cp) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out.append(value, start, i - start);
                break;
        }
    }
    return out;
}

std::string FixedWidthCell(const std::string& value, std::size_t width) {
    std::string text = PrintableUtf8(value);
    const std::size_t length = Utf8Length(text);
    // Lengths count characters, not bytes: "Qualité" is 7 long and gets 3 blanks at width 10. A
    // value that fills the width exactly gets none.
    if (length <= width) return text.append(width - length, ' ');
    // Three places go to the dots: 12 characters at width 10 keep 7. The test stops the unsigned
    // subtraction from wrapping at small widths.
    std::string cut(Utf8Prefix(text, width > 3 ? width - 3 : 0));
    return cut + "...";
}

std::string XmlExportHead() {
    // With no encoding declared, XML readers assume UTF-8.
    return std::string("<?xml version=\"1.0\"?>") + kLineEnd + "<tavelro>" + kLineEnd;
}

std::string XmlExportRow(const CColumnCatalogue& catalogue, const std::vector<int>& columns,
                         const LVItemData& item) {
    std::string out = std::string("\t<file>") + kLineEnd;
    for (int id : columns) {
        // Ids must be in the catalogue, since an unknown one has an empty title and would give an
        // empty element name.
        const std::string tag = XmlTagForTitle(catalogue.GetColumnTitle(id));
        out += "\t\t<" + tag + ">" + XmlEscape(ExportCellValue(catalogue, id, item)) + "</" + tag +
               ">" + kLineEnd;
    }
    out += std::string("\t</file>") + kLineEnd;
    return out;
}

std::string XmlExportTail() { return std::string("</tavelro>") + kLineEnd; }

std::string TextExportHead(const CColumnCatalogue& catalogue, const std::vector<int>& columns) {
    std::string titles;
    std::string rules;
    for (int id : columns) {
        const std::string title = catalogue.GetColumnTitle(id);
        titles += FixedWidthCell(title, kTextExportColumnWidth);
        // The rule is as long as its title and goes through the same padding and cutting, so both
        // lines stay aligned.
        rules += FixedWidthCell(std::string(Utf8Length(title), '-'), kTextExportColumnWidth);
    }
    return titles + kLineEnd + rules + kLineEnd;
}

std::string TextExportRow(const CColumnCatalogue& catalogue, const std::vector<int>& columns,
                          const LVItemData& item) {
    std::string line;
    for (int id : columns) {
        line += FixedWidthCell(ExportCellValue(catalogue, id, item), kTextExportColumnWidth);
    }
    return line + kLineEnd;
}

// The pointers in rows must not be null; each is dereferenced.
std::string BuildXmlExport(const CColumnCatalogue& catalogue, const std::vector<int>& columns,
                           const std::vector<const LVItemData*>& rows) {
    std::string doc = XmlExportHead();
    for (const LVItemData* row : rows) doc += XmlExportRow(catalogue, columns, *row);
    return doc + XmlExportTail();
}

std::string BuildTextExport(const CColumnCatalogue& catalogue, const std::vector<int>& columns,
                            const std::vector<const LVItemData*>& rows) {
    std::string doc = TextExportHead(catalogue, columns);
    for (const LVItemData* row : rows) doc += TextExportRow(catalogue, columns, *row);
    return doc;
}
