#pragma once
// The documents tavlero-scan writes, one file at a time, so that a long scan can write as
// it goes: the export table and XML of the list, JSON, CSV (filelist/record_writers.h, which the
// list's export shares) and the per-file text report.

#include <memory>
#include <string>
#include <vector>

#include "cli/file_report.h"
#include "cli/scan_options.h"
#include "filelist/column_catalogue.h"
#include "filelist/record_writers.h"

// For the table and XML formats, `columns` are the visible columns; the others carry every
// field. With `details`, the text report of each scanned file. With `spectrum`, the JSON and
// CSV outputs end each file with its spectrum's figures.
std::unique_ptr<CReportWriter> MakeReportWriter(OutputFormat format, bool details,
                                                const std::vector<int>& columns,
                                                bool spectrum = false);
