#pragma once
// The file named by -o. A new file or an existing regular file is written under a hidden
// temporary name in its folder and takes the name only once the output is whole, so a run
// that fails or is interrupted leaves an earlier file as it was. Anything else (a device such
// as /dev/null, a pipe, a symbolic link) is written into directly, never replaced.

#include <cstdio>
#include <string>

#include "platform/runtime/atomic_file.h"

class COutputFile {
public:
    COutputFile() = default;
    ~COutputFile();  // a file never committed is removed: the earlier one stays
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // Empty when the file is ready for writing, else the reason.
    std::string Open(const std::string& path);
    std::FILE* Stream() const { return m_stream; }
    // Closes the stream and puts the file in place; empty on success, else the reason.
    std::string Commit();
    // The name written to until Commit (the path itself when written directly).
    const std::string& WorkingPath() const { return m_direct ? m_path : m_file.TempPath(); }

private:
    void Discard();

    std::string m_path;
    CAtomicFile m_file;
    std::FILE* m_stream = nullptr;
    bool m_direct = false;
};
