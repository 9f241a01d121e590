#include "filelist/window/list_export.h"

#include <fstream>

#include "filelist/export_writers.h"

ExportOutcome WriteExport(const std::string& path, const CColumnCatalogue& catalogue,
                          const std::vector<int>& columns,
                          const std::vector<const _LVItemData*>& rows) {
    std::string document;
    switch (ExportFormatForPath(path)) {
        case ExportFormat::Xml:
            document = BuildXmlExport(catalogue, columns, rows);
            break;
        case ExportFormat::Text:
            document = BuildTextExport(catalogue, columns, rows);
            break;
        case ExportFormat::Unrecognized:
            return ExportOutcome::UnrecognizedType;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return ExportOutcome::Unwritable;
    out.write(document.data(), std::streamsize(document.size()));
    out.close();
    // A full disk shows only when the bytes are flushed: that is a failure too.
    return out ? ExportOutcome::Written : ExportOutcome::Unwritable;
}

std::string ExportFailureText(ExportOutcome outcome) {
    switch (outcome) {
        case ExportOutcome::UnrecognizedType:
            return "Unrecognized filetype";
        case ExportOutcome::Unwritable:
            return "Unable to write to file";
        case ExportOutcome::Written:
            break;
    }
    return {};
}
