#pragma once
// Random-access bytes of one file (or of a memory block, for tests and fuzzing).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual int64_t Size() const = 0;
    // Copies up to n bytes from offset pos; returns the count copied (0 at or past the end).
    virtual size_t ReadAt(int64_t pos, void* out, size_t n) = 0;
};

// Opens a regular file for reading; nullptr when it cannot be opened or is not a regular
// file (a FIFO or device must not block the scan).
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path);

// A view of caller-owned bytes that must outlive the source.
std::unique_ptr<ByteSource> MemorySource(const void* data, size_t size);
