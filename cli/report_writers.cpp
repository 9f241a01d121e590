/*
 * Picks the writer for the chosen output and defines two of them: one passes reports to the list's
 * export functions as table or XML, the other builds the text reports. The caller asks for Head
 * once, Entry for each report in output order, then Tail; an empty string means there is nothing
 * to write.
 */
#include "cli/report_writers.h"

#include <utility>

#include "details/copy_info.h"
#include "filelist/export_writers.h"
#include "filelist/list_item.h"
#include "filelist/product_info.h"

namespace {

// Puts a report into the list's own item type, which the export functions take. bScanned is set
// untested because Entry has already turned away reports without a row.
std::unique_ptr<LVItemData> RowItem(const FileReport& report) {
    auto item = MakeListItem(report.path);
    item->result = report.result;
    item->texts = report.texts;
    item->bScanned = true;
    item->integrity = report.integrity;
    return item;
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

class CDetailsWriter : public CReportWriter {
public:
    std::string Head() override { return {}; }
    std::string Entry(const FileReport& report) override {
        if (report.status != FileStatus::Scanned) return {};
        // The separator goes before every report but the first, so none trails at the end. Files
        // that were not scanned return above and leave m_first as it is, so they add no blank
        // line.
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
                                                const std::vector<int>& columns, bool spectrum) {
    // Tested first: with details the format has no say.
    if (details) return std::make_unique<CDetailsWriter>();
    switch (format) {
        case OutputFormat::Table:
            return std::make_unique<CExportWriter>(false, columns);
        case OutputFormat::Xml:
            return std::make_unique<CExportWriter>(true, columns);
        case OutputFormat::Json:
            return MakeJsonWriter(spectrum);
        case OutputFormat::Csv:
            return MakeCsvWriter(spectrum);
    }
    return std::make_unique<CExportWriter>(false, columns);
}
