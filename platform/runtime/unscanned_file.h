#pragma once
// What a file that is to be scanned is, before the engine or after it gave no result: the
// scanner, the list's worker and the list's rows all ask it the same way.

#include <string>

// Why a file cannot go to the engine: the system's text when it does not open, "is a folder" or
// "not a regular file"; empty for a regular file that opens. The engine opens by name and would
// block on a FIFO or read a device.
std::string RegularFileProblem(const std::string& path);

// A file of an accepted type that gave no result, for the list that shows such files too.
struct UnreadableFile {
    enum class Kind { NotMp3, Empty, Unreadable };
    Kind kind = Kind::NotMp3;
    int error = 0;           // errno of the failed open or stat; 0 when it opened
    std::string systemText;  // Unreadable: RegularFileProblem's text, as tavlero-scan says it
    std::string reason;      // what the row shows; the list fills it in its own language
};

// What a file the engine found no MP3 in, or could not open, is: empty, unreadable or not MP3.
UnreadableFile ExamineUnscannedFile(const std::string& path);
