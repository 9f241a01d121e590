// Lines written by several threads at once follow each other whole.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "frame_writer.h"
#include "platform/runtime/app_paths.h"
#include "platform/runtime/log_file.h"

TEST(WriteLog, LinesOfSeveralThreadsNeverInterleave) {
    const std::string dir = TestDataDir() + "/threads";
    ::setenv("TAVLERO_CONFIG_DIR", dir.c_str(), 1);
    // A file left by an earlier run would hold the very same lines and could hide lost ones.
    DeleteLogFile();
    constexpr int kThreads = 8, kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                WriteLog("thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                         std::string(200 + size_t(i % 50), char('a' + t)));
            }
        });
    }
    for (auto& th : threads) th.join();

    std::ifstream in(LogFilePath());
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        // "thread " takes 7 characters, so the thread number starts at 7 and this finds the space
        // after it.
        const size_t first = line.find(' ', 7);
        ASSERT_NE(first, std::string::npos) << line;
        const int t = std::stoi(line.substr(7));
        const int i = std::stoi(line.substr(line.find("line ") + 5));
        // The whole line is rebuilt from the two numbers read out of it.
        EXPECT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                            std::string(200 + size_t(i % 50), char('a' + t)));
        seen.insert(line);
    }
    // All 8 * 300 = 2400 lines differ, so a lost one makes the set smaller.
    EXPECT_EQ(seen.size(), size_t(kThreads * kLines));
    ::unsetenv("TAVLERO_CONFIG_DIR");
}
