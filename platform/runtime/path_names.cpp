/*
 * Splits and joins paths purely as text, without asking the file system, and shortens names by
 * bytes while keeping UTF-8 characters whole.
 */
#include "platform/runtime/path_names.h"

std::string FileNameOfPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOfPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string();
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string FolderOfPathOrDot(std::string_view path) {
    std::string folder = FolderOfPath(path);
    return folder.empty() ? "." : folder;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

std::string FitName(std::string_view stem, std::string_view suffix) {
    size_t keep = stem.size();
    if (stem.size() + suffix.size() > kNameMax) {
        // With a 300-byte stem and a 7-byte suffix, keep starts at 248. If byte 248 continues a
        // character, the loop steps back to that character's first byte, which is then cut too. A
        // suffix of 255 bytes or more leaves no stem.
        keep = suffix.size() < kNameMax ? kNameMax - suffix.size() : 0;
        while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) --keep;
    }
    std::string fitted(stem.substr(0, keep));
    fitted += suffix;
    return fitted;
}
