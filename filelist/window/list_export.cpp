#include "filelist/window/list_export.h"

#include <sys/stat.h>

#include <QtCore/QtGlobal>
#include <cerrno>
#include <fstream>
#include <memory>

#include "filelist/export_writers.h"
#include "filelist/record_writers.h"
#include "platform/runtime/atomic_file.h"
#include "platform/runtime/path_names.h"

namespace {

// The record documents tavlero-scan writes too, by the same exact-case extensions as the others.
std::unique_ptr<CReportWriter> RecordWriterForPath(const std::string& path) {
    const std::string name = FileNameOfPath(path);
    const auto dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    if (ext == ".json") return MakeJsonWriter();
    if (ext == ".csv") return MakeCsvWriter();
    return nullptr;
}

}  // namespace

ExportOutcome WriteExport(const std::string& path, const CColumnCatalogue& catalogue,
                          const std::vector<int>& columns,
                          const std::vector<const LVItemData*>& rows) {
    std::string document;
    if (const std::unique_ptr<CReportWriter> records = RecordWriterForPath(path)) {
        document = BuildRecordDocument(*records, rows);
    } else {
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
    }
    // An earlier export is replaced only once the new one is whole, so a full disk or a cut
    // write keeps the old file. Anything that is not a plain file (a device, a pipe) is
    // written into as it is, never replaced.
    struct stat st {};
    const bool plainFile = ::stat(path.c_str(), &st) == 0 ? S_ISREG(st.st_mode) : errno == ENOENT;
    if (plainFile) {
        // Synced, as the settings are: an export is often kept as a record of a collection.
        return ReplaceFileContents(path, document, Durability::Synced) ? ExportOutcome::Written
                                                                       : ExportOutcome::Unwritable;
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
            return QT_TRANSLATE_NOOP("FileList", "Unrecognized filetype");
        case ExportOutcome::Unwritable:
            return QT_TRANSLATE_NOOP("FileList", "Unable to write to file");
        case ExportOutcome::Written:
            break;
    }
    return {};
}
