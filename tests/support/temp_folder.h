#pragma once
// Fresh folders for tests under the build's test-data folder, and the byte-level file reads and
// writes the tests share.

#include <string>
#include <vector>

// Makes a new folder named `prefix-XXXXXX` under the test-data folder and returns its path;
// nothing removes it. Throws when no folder can be made.
std::string MakeTempFolder(const std::string& prefix);

// A fresh folder for the life of the object, removed with everything in it, also when a test
// took its write permission away.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    std::string operator/(const std::string& name) const { return File(name); }

private:
    std::string m_path;
};

// The whole file, or "" when it cannot be read.
std::string ReadBytes(const std::string& path);
// Replaces the file's content with `bytes`; false when they could not all be written.
bool WriteBytes(const std::string& path, const std::string& bytes);
// Whether anything, a dangling link included, is at `path`.
bool Exists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> NamesInFolder(const std::string& folder);
