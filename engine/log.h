#pragma once
// The optional trace: one line per call, no time stamp, no prefix. The engine only hands lines
// on; where they end up (the log file) is decided by whoever installs the sink.

#include <atomic>
#include <string>

// Non-zero: logging is on. Writers test it before building their text.
extern std::atomic<int> g_bLogging;

// Receives every line written while logging is on; must be safe to call from any thread.
using LogSink = void (*)(const std::string& line);

// Installs the sink (nullptr: lines are dropped, the state before any install).
void SetLogSink(LogSink sink);

// Hands text to the sink; with no sink the line is dropped.
void WriteLog(const std::string& text);

// Writes the parts as one line when logging is on. The line is put together only then, so a
// call with logging off costs one test of the switch.
template <class... Parts>
void Log(const Parts&... parts) {
    if (!g_bLogging) return;
    std::string line;
    ((line += parts), ...);
    WriteLog(line);
}
