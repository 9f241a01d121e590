#pragma once
// The documents tavlero-scan writes, one file at a time, so that a long scan can write as
// it goes: the export table and XML of the list, JSON, CSV and the per-file text report.

#include <memory>
#include <string>
#include <vector>

#include "cli/file_report.h"
#include "cli/scan_options.h"
#include "filelist/column_catalogue.h"

class CReportWriter {
public:
    virtual ~CReportWriter() = default;
    virtual std::string Head() = 0;
    virtual std::string Entry(const FileReport& report) = 0;
    virtual std::string Tail() = 0;
};

// For the table and XML formats, `columns` are the visible columns; the others carry every
// field. With `details`, the text report of each scanned file. With `spectrum`, the JSON and
// CSV outputs end each file with its spectrum's figures.
std::unique_ptr<CReportWriter> MakeReportWriter(OutputFormat format, bool details,
                                                const std::vector<int>& columns,
                                                bool spectrum = false);

// A JSON string literal; the text made valid UTF-8 first.
std::string JsonString(const std::string& text);

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

// The names of the JSON members and CSV columns, in order.
std::vector<std::string> CsvHeaderNames(bool spectrum = false);
