#pragma once
// Writing a file so that it takes its name only once it is whole: the bytes go to a hidden
// temporary file beside the target, which is then renamed over it. A failure or an interruption
// at any step leaves the earlier file as it was.

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// What a finished write survives; every caller states the one it needs.
enum class Durability {
    // Other programs see the old file or the whole new one, never a part; after a power cut the
    // new bytes may be missing (the file system decides when they reach the disk).
    RenameOnly,
    // The bytes, then the rename, are on the disk before the write counts as done.
    Synced,
};

class CAtomicFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile();  // a write never committed is discarded
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    struct Naming {
        // Follows "." and the target's name; ends with the "XXXXXX" made unique.
        std::string_view suffix = ".XXXXXX";
        // Cuts the name (at the start of a character) so that it fits one folder entry, for
        // targets whose own name is near the limit.
        bool cutToFit = false;
    };

    // Makes the temporary file for `target` in the target's folder, with `mode` as its
    // permissions (none given: only the owner may read and write it). 0, or the errno.
    int Open(const std::string& target, std::optional<mode_t> mode, Naming naming);
    int Open(const std::string& target, std::optional<mode_t> mode) {
        return Open(target, mode, {});
    }

    int Fd() const { return m_fd; }
    // A stdio stream over the temporary file, owned here; nullptr when none can be made.
    std::FILE* Stream();
    // All of `bytes` at the end of the file; false (errno set) when not all could be written.
    bool Write(std::string_view bytes);
    // Flushes, syncs as `durability` asks, closes and renames the temporary file over the target;
    // with `replace` false an existing target is kept and EEXIST returned. 0, or the errno; on a
    // failure the temporary file is removed.
    int Commit(Durability durability, bool replace = true);
    // Removes the temporary file; the target is not touched.
    void Discard();

    const std::string& TempPath() const { return m_tempPath; }

private:
    int Close();

    std::string m_target;
    std::string m_tempPath;
    int m_fd = -1;
    std::FILE* m_stream = nullptr;
};

// Writes `bytes` in place of the file at `path` through a CAtomicFile. A symbolic link is kept
// and its target replaced; an existing file keeps its permissions and, where allowed, its owner.
// Returns false, and touches nothing, when the folder cannot take a new file, `path` is not a
// regular file or not writable, or any write fails. Temporary files a killed program left
// beside the target are removed once clearly old.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, Durability durability);

// Renames `from` to `to`; with `replace` false an existing `to` is kept (EEXIST), also on file
// systems without an atomic no-replace rename. 0, or the errno.
int RenameFile(const std::string& from, const std::string& to, bool replace);

// All of `bytes` to `fd`, through interruptions and short writes; false (errno set) otherwise.
bool WriteAllBytes(int fd, std::string_view bytes);

// The permissions the umask gives a new file: 0666 less the masked bits.
mode_t NewFileMode();
