/*
 * Turns the program's arguments into a start-up decision in two steps: PathsFromArguments yields
 * non-empty absolute paths, and ChooseStartup picks a kind from their number and extensions. No
 * state is kept between calls.
 */
#include "tree/startup_paths.h"

#include "platform/shell_folders.h"

std::vector<std::string> SplitQuotedPaths(const std::string& commandLine) {
    if (commandLine.find('"') == std::string::npos) return {commandLine};
    std::vector<std::string> paths;
    size_t from = 0;
    for (;;) {
        const size_t open = commandLine.find('"', from);
        if (open == std::string::npos || open + 1 >= commandLine.size()) break;
        const size_t close = commandLine.find('"', open + 1);
        if (close == std::string::npos) break;
        paths.push_back(commandLine.substr(open + 1, close - open - 1));
        // Resuming past the closing quote keeps it from opening the next pair: "a" x "b" gives a
        // and b, never the x between them.
        from = close + 1;
    }
    return paths;
}

std::vector<std::string> PathsFromArguments(const std::vector<std::string>& args,
                                            const std::string& cwd,
                                            const std::function<bool(const std::string&)>& exists) {
    std::vector<std::string> raw = args;
    // Existence is tested on the absolute form, so a relative name containing quotes is looked up
    // against cwd before it is split.
    if (args.size() == 1 && args[0].find('"') != std::string::npos &&
        !exists(MakeAbsolutePath(args[0], cwd)))
        raw = SplitQuotedPaths(args[0]);
    std::vector<std::string> paths;
    for (const std::string& path : raw)
        if (!path.empty()) paths.push_back(MakeAbsolutePath(path, cwd));
    return paths;
}

bool HasMp3Extension(const std::string& path) {
    return AsciiLower(PathFindExtension(path)) == ".mp3";
}

StartupChoice ChooseStartup(const std::vector<std::string>& paths) {
    StartupChoice choice;
    if (paths.empty()) return choice;
    // The test is the extension alone, so a single .txt path also becomes SelectFolder, while two
    // folders fall through to AddFiles with an empty list.
    if (paths.size() == 1 && !HasMp3Extension(paths[0])) {
        choice.kind = StartupChoice::Kind::SelectFolder;
        choice.folder = paths[0];
        return choice;
    }
    choice.kind = StartupChoice::Kind::AddFiles;
    for (const std::string& path : paths)
        if (HasMp3Extension(path)) choice.files.push_back(path);
    return choice;
}
