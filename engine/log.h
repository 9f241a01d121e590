#pragma once
// The optional trace file: one line per call, no time stamp, no prefix.

#include <atomic>
#include <string>

// Non-zero: logging is on. Writers test it before building their text.
extern std::atomic<int> g_bLogging;

// Appends text + "\n" to the log file in one write; a file that cannot be opened loses the line.
void WriteLog(const std::string& text);

// Removes the log file (a missing file is no error); for the start of a run with logging on.
void DeleteLogFile();
