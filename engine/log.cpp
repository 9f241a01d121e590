/*
 * Passes text to one atomic sink; WriteLog itself does not test the switch.
 */
#include "engine/log.h"

std::atomic<int> g_bLogging{0};

namespace {

std::atomic<LogSink> g_sink{nullptr};

}  // namespace

void SetLogSink(LogSink sink) { g_sink.store(sink); }

void WriteLog(const std::string& text) {
    if (const LogSink sink = g_sink.load()) sink(text);
}
