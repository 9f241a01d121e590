#pragma once
// The list's file operations on the file system, with no display: rename without replacing,
// delete for good, copy or move files into a folder (the trash is the platform services'). Paths
// are byte strings exactly as the file system holds them and are handed to the system unchanged.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform_services.h"  // OverwriteAnswer

// The new path of a rename: old's folder, then the typed name; a typed name without a "." keeps
// old's extension ("Titre.mp3" typed "Chanson" gives "Chanson.mp3").
std::string RenameTarget(const std::string& oldPath, const std::string& typed);

// Whether a typed name can name a file in a folder: not empty or blank, no "/", no NUL, not "."
// or "..".
bool ValidFileName(const std::string& name);

// Renames, refusing an existing target. On failure `error` says why (the system's text).
bool RenameNoReplace(const std::string& from, const std::string& to, std::string& error);

// Removes a file for good (what is left when no trash takes it). Folders are refused.
bool DeletePermanently(const std::string& path, std::string& error);

struct TransferCallbacks {
    // Asked for every file whose name is taken in the destination; none: never overwrite.
    std::function<OverwriteAnswer(const std::string& target)> askOverwrite;
    // Told of the bytes done of all; returning false cancels what is left.
    std::function<bool(std::uint64_t done, std::uint64_t total)> progress;
};

struct TransferOutcome {
    std::vector<std::string> written;  // target paths, in order
    std::vector<std::string> left;     // sources not brought into the folder, in order
    std::vector<std::string> errors;   // one text per file that failed
    bool cancelled = false;
    bool Succeeded() const { return errors.empty() && !cancelled; }
};

// Copies (or moves) each regular file into the folder, under its own name. A file already in
// that folder (the same device and inode, whatever name leads to it) is left alone. A copy is
// written beside its target and renamed over it only when complete, so a failure or a cancel
// never leaves a half-written or lost file. Folders are refused: the list handles files.
TransferOutcome TransferFiles(const std::vector<std::string>& sources, const std::string& folder,
                              bool move, const TransferCallbacks& callbacks);
