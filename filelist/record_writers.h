#pragma once
// The record documents, JSON and CSV, with every field of each file under fixed member names:
// tavlero-scan writes them as it scans, the list's export over its rows. One file at a time, so
// that a long scan can write as it goes.

#include <memory>
#include <string>
#include <vector>

#include "filelist/scan_report.h"

struct LVItemData;

class CReportWriter {
public:
    virtual ~CReportWriter() = default;
    virtual std::string Head() = 0;
    virtual std::string Entry(const FileReport& report) = 0;
    virtual std::string Tail() = 0;
};

// With `spectrum`, each file ends with its spectrum's figures.
std::unique_ptr<CReportWriter> MakeJsonWriter(bool spectrum = false);
std::unique_ptr<CReportWriter> MakeCsvWriter(bool spectrum = false);

// A JSON string literal; the text made valid UTF-8 first.
std::string JsonString(const std::string& text);

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

// The names of the JSON members and CSV columns, in order.
std::vector<std::string> CsvHeaderNames(bool spectrum = false);

// The report of one of the list's rows, as tavlero-scan makes it for the same file: scanned, or
// for a file listed without a result, "not MP3" or "unreadable".
FileReport ItemFileReport(const LVItemData& item);

// A whole JSON or CSV document over some rows, in their order.
std::string BuildRecordDocument(CReportWriter& writer, const std::vector<const LVItemData*>& rows);
