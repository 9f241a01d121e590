#pragma once
// The bad inputs users' disks hold, made at test time in one folder, and what the user should
// get from each: tavlero-scan's status and message, and whether the list shows a row.
//
// Both the tavlero-scan and the list tests read this one table, so the two front ends are held
// to the same outcome for every case.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

// What tavlero-scan reports for a file found in a scanned folder.
enum class CliOutcome {
    Scanned,     // a row; status "scanned"; no message
    NotMp3,      // status "not MP3"; "PATH: not MP3" on stderr
    Failed,      // a row of "--" marks; "PATH: scan failed: TEXT" on stderr
    Unreadable,  // "PATH: cannot read: REASON" on stderr
    Skipped,     // not a regular file: never opened, not listed, nothing said
};

struct BadInput {
    std::string name;     // path inside the folder (bytes as on disk)
    std::string what;     // the case, for the report
    CliOutcome cli;       // in a folder scan (-r)
    bool listRow;         // the list shows a row for it
    std::string message;  // the end of the stderr line after "PATH: " (empty: none)
};

// Builds every case of the table in `folder` (which must exist) and returns the table. Files
// that need a real encoder are made with lame, twolame and sox. The unreadable file is mode 000:
// the superuser is refused only without the file-permission override
// (tests/support/dac_override.h).
std::vector<BadInput> MakeBadInputs(const std::string& folder);

// The reference file every other case is cut from: 3 s of lame at 128 kbit/s.
std::string GoodFileName();

// The sizes of the two cases whose sizes matter to the tests.
inline constexpr std::int64_t kSparseSize = 2500000000;  // over 2 GiB, over 2^31
inline constexpr std::size_t kLeadingTagSize = 600 * 1024;

// Watches files for being opened (by anyone): a FIFO or device node must never be, since
// opening one can block or act on the device.
class COpenWatch {
public:
    COpenWatch();
    ~COpenWatch();
    COpenWatch(const COpenWatch&) = delete;
    COpenWatch& operator=(const COpenWatch&) = delete;
    void Watch(const std::string& path);
    // The watched paths opened since the watch began (or since the last call).
    std::vector<std::string> Opened();

private:
    int m_fd = -1;
    std::vector<std::pair<int, std::string>> m_watches;
};

// A folder with a FIFO ("pipe.mp3"), when the system allows a character device node
// ("null.mp3", the null device) and an ordinary MP3 file ("good.mp3"), every special one
// watched. Returns the special paths made.
std::vector<std::string> MakeSpecialFiles(const std::string& folder, const std::string& goodBytes,
                                          COpenWatch& watch);

// Checks the watch itself: opening `path` here must show.
void WatchSeesAnOpen(COpenWatch& watch, const std::string& path);

void RunShell(const std::string& command);  // fails the test unless it exits with 0
std::string ShellQuote(const std::string& text);
