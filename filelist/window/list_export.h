#pragma once
// Writing the shown rows to a file the user named: the document follows the extension.

#include <string>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/list_item.h"

enum class ExportOutcome { Written, UnrecognizedType, Unwritable };

// Builds the XML, text, CSV or JSON document for `path` (by its extension, ".xml", ".txt",
// ".csv" or ".json" exactly) and writes it in one piece, creating or emptying the file. Nothing
// is written for an unrecognised extension. CSV and JSON carry every field of each row under
// tavlero-scan's names, whatever the columns.
ExportOutcome WriteExport(const std::string& path, const CColumnCatalogue& catalogue,
                          const std::vector<int>& columns,
                          const std::vector<const LVItemData*>& rows);

// The box text for a failed export; empty for success.
std::string ExportFailureText(ExportOutcome outcome);
