#pragma once
// What the folder tree opens on at start-up, from the program's arguments. UI-free.

#include <functional>
#include <string>
#include <vector>

// One command-line string cut into paths: without a double quote the whole text is one path;
// otherwise each text between a quote and the next one is a path, until no further pair is left
// (a lone or final quote ends the splitting). Text outside quotes is dropped.
std::vector<std::string> SplitQuotedPaths(const std::string& commandLine);

// The paths the arguments name, each made absolute against cwd. Every argument is one path, so
// names with blanks or double quotes need no quoting of their own; only a single argument that
// holds double quotes and names nothing on disk is split as a quoted list. Empty paths are dropped.
std::vector<std::string> PathsFromArguments(const std::vector<std::string>& args,
                                            const std::string& cwd,
                                            const std::function<bool(const std::string&)>& exists);

// Whether the path ends in ".mp3", in any letter case.
bool HasMp3Extension(const std::string& path);

struct StartupChoice {
    enum class Kind {
        InitialFolder,  // no path given: the start-up folder
        SelectFolder,   // one path that is not an .mp3 file: select it in the tree
        AddFiles,  // otherwise: select the desktop root without filling the list, hand files over
    };
    Kind kind = Kind::InitialFolder;
    std::string folder;  // SelectFolder
    std::vector<std::string>
        files;  // AddFiles: the .mp3 paths in command-line order (may be empty)
};

StartupChoice ChooseStartup(const std::vector<std::string>& paths);
