/*
 * Works out the folder for the settings and log files. ConfigDirectory gathers the environment,
 * the executable's folder and the home folder, ChooseConfigDirectory ranks them without touching
 * the system, and the result is created if needed. Nothing is cached, so each path request repeats
 * the whole search.
 */
#include "platform/runtime/app_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/runtime/path_names.h"

namespace {

// Stops at one character so the root survives: "/a//" gives "/a", "//" gives "/".
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// mkdir -p; existing folders are fine.
void MakeDirectories(const std::string& path) {
    // Starting at 1 skips the leading slash; "/a/b" makes "/a", then "/a/b".
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
        }
    }
}

std::string ExecutableDirectory() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    // readlink writes no terminating null, so the length has to come from n.
    return FolderOfPath(std::string_view(buf, size_t(n)));
}

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

}  // namespace

std::string ChooseConfigDirectory(const std::string& overrideDir, const std::string& writableExeDir,
                                  const std::string& xdgConfigHome, const std::string& home) {
    if (!overrideDir.empty()) return WithoutTrailingSlashes(overrideDir);
    // Beside the executable, like a portable program, when that folder can be written.
    if (!writableExeDir.empty()) return writableExeDir;
    // A relative value is ignored and home decides; "/x/" gives "/x/tavlero".
    if (!xdgConfigHome.empty() && xdgConfigHome[0] == '/') {
        return WithoutTrailingSlashes(xdgConfigHome) + "/tavlero";
    }
    return WithoutTrailingSlashes(home) + "/.config/tavlero";
}

std::string ConfigDirectory() {
    const char* overrideDir = std::getenv("TAVLERO_CONFIG_DIR");
    std::string exeDir;
    // A set override wins anyway, so the executable's folder is not looked up and exeDir stays
    // empty.
    if (!overrideDir || !*overrideDir) {
        exeDir = ExecutableDirectory();
        if (!exeDir.empty() && ::access(exeDir.c_str(), W_OK) != 0) exeDir.clear();
    }
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string path = ChooseConfigDirectory(overrideDir ? overrideDir : "", exeDir,
                                                   xdg ? xdg : "", HomeDirectory());
    // The executable's folder already exists. A failed creation is not reported here: the path is
    // returned regardless.
    if (path != exeDir) MakeDirectories(path);
    return path;
}

std::string SettingsFilePath() { return ConfigDirectory() + "/tavlero.ini"; }

std::string LogFilePath() { return ConfigDirectory() + "/tavlero.log"; }
