/*
 * Gives each file status its report word and fills the report of a file that was not scanned.
 */
#include "filelist/scan_report.h"

const char* StatusText(FileStatus status) {
    switch (status) {
        case FileStatus::Scanned:
            return "scanned";
        case FileStatus::NotMp3:
            return "not MP3";
        case FileStatus::Failed:
            return "failed";
        case FileStatus::Unreadable:
            return "unreadable";
    }
    return "unreadable";
}

FileReport UnscannedFileReport(const std::string& path, const UnreadableFile& file) {
    FileReport report;
    report.path = path;
    if (file.kind == UnreadableFile::Kind::Unreadable) {
        report.status = FileStatus::Unreadable;
        report.error = file.systemText;
    } else {
        // The system's text is carried over only for an unreadable file; here error stays empty.
        report.status = FileStatus::NotMp3;
    }
    return report;
}
