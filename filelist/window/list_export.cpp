#include "filelist/window/list_export.h"

#include <sys/stat.h>

#include <QtCore/QtGlobal>
#include <cerrno>
#include <fstream>

#include "filelist/export_writers.h"
#include "platform/runtime/atomic_file.h"

ExportOutcome WriteExport(const std::string& path, const CColumnCatalogue& catalogue,
                          const std::vector<int>& columns,
                          const std::vector<const LVItemData*>& rows) {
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
