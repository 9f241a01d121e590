/*
 * Picks the folder for the settings and log files from the environment, the executable's location
 * or the home directory, in that order. The two file paths call ConfigDirectory afresh and cache
 * nothing, so asking for a path can create folders.
 */
#include "engine/app_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// "/a//" becomes "/a"; a lone "/" is kept, since it is the root.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// mkdir -p; existing folders are fine.
void MakeDirectories(const std::string& path) {
    // Starts at 1 so that a leading slash gives no empty prefix: "/a/b" makes "/a", then "/a/b". A
    // failure ends the loop without being reported.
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
    // readlink adds no terminating zero, so the string is built from the length n.
    if (n <= 0) return std::string();
    std::string path(buf, size_t(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string HomeDirectory() {
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

}  // namespace

std::string ConfigDirectory() {
    if (const char* dir = std::getenv("TAVLERO_CONFIG_DIR"); dir && *dir) {
        std::string path = WithoutTrailingSlashes(dir);
        MakeDirectories(path);
        return path;
    }
    // Beside the executable, like a portable program, when that folder can be written.
    const std::string exeDir = ExecutableDirectory();
    // This folder exists already, so it is not created.
    if (!exeDir.empty() && ::access(exeDir.c_str(), W_OK) == 0) return exeDir;

    std::string base;
    // A relative value is ignored and the default under the home directory used.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        base = WithoutTrailingSlashes(xdg);
    } else {
        base = WithoutTrailingSlashes(HomeDirectory()) + "/.config";
    }
    std::string path = base + "/tavlero";
    MakeDirectories(path);
    return path;
}

std::string SettingsFilePath() { return ConfigDirectory() + "/tavlero.ini"; }

std::string LogFilePath() { return ConfigDirectory() + "/tavlero.log"; }
