/*
 * Takes a file's identity from one stat call and gives paths a single absolute spelling. The path
 * in an identity is the caller's own, so it has to be made absolute beforehand if look-ups from
 * different folders are to meet.
 */
#include "cache/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace {

std::int64_t Nanoseconds(const timespec& t) {
    // Widened before multiplying, so a narrower time_t cannot overflow: 3 s and 5 ns give
    // 3'000'000'005.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileIdentity identity;
    identity.path = path;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    identity.size = static_cast<std::int64_t>(st.st_size);
    identity.mtimeNs = Nanoseconds(st.st_mtim);
    identity.ctimeNs = Nanoseconds(st.st_ctim);
    return identity;
}

std::string WorkingFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string AbsolutePath(const std::string& path) {
    return AbsolutePath(path, path.empty() || path[0] != '/' ? WorkingFolder() : std::string());
}

std::string AbsolutePath(const std::string& path, const std::string& workingFolder) {
    std::string joined;
    if (path.empty() || path[0] != '/') {
        // With no working folder known the path goes back as it came, still relative.
        if (workingFolder.empty()) return path;
        joined = workingFolder;
        joined += '/';
    }
    joined += path;
    std::string out;
    out.reserve(joined.size());
    std::size_t at = 0;
    while (at < joined.size()) {
        std::size_t end = joined.find('/', at);
        if (end == std::string::npos) end = joined.size();
        const std::string_view part(joined.data() + at, end - at);
        // "/home/u" and "./a//b/" join to "/home/u/./a//b/" and come out as "/home/u/a/b"; the
        // empty parts and "." add nothing.
        if (!part.empty() && part != ".") {
            out += '/';
            out += part;
        }
        at = end + 1;
    }
    return out.empty() ? "/" : out;
}

std::int64_t WallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}
