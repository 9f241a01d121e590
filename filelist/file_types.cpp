/*
 * Decides by the extension alone whether a path belongs to a folder fill.
 */
#include "filelist/file_types.h"

#include "platform/runtime/path_names.h"

bool FileTypeAccepted(const std::string& path, const std::string& fileTypes) {
    const std::string name = FileNameOfPath(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::size_t start = 0;
    while (start <= fileTypes.size()) {
        auto end = fileTypes.find(';', start);
        if (end == std::string::npos) end = fileTypes.size();
        // The parts are compared as they stand, so they must be in lower case and carry their dot;
        // an empty part is passed over.
        if (end > start && fileTypes.compare(start, end - start, ext) == 0) return true;
        start = end + 1;
    }
    return false;
}
