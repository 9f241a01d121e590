// Files scanned at once come out in the same order, with the same messages, as one by one.

#include <gtest/gtest.h>

#include "cli_test_support.h"

namespace {

TEST(ParallelScan, OutputDoesNotDependOnTheNumberOfJobs) {
    CTempDir dir;
    EncodeWithLame(dir / "one.mp3", 2, "-b 96");
    EncodeWithLame(dir / "two.mp3", 2, "-V 6");
    WriteFile(dir / "bad.mp3", std::string(5000, 'x'));
    for (int i = 0; i < 24; ++i) {
        const std::string name = "copy " + std::to_string(i) + (i % 3 ? ".mp3" : ".MP3");
        CopyFile(dir / (i % 2 ? "one.mp3" : "two.mp3"), dir / name);
    }
    for (const char* format : {"json", "table", "csv"}) {
        SCOPED_TRACE(format);
        const RunResult serial = RunScan({"-j", "1", "--format", format, dir.Path()});
        EXPECT_EQ(serial.exitCode, 1);
        EXPECT_NE(serial.err.find("bad.mp3: not MP3"), std::string::npos);
        for (const char* jobs : {"2", "5", "32"}) {
            const RunResult parallel = RunScan({"-j", jobs, "--format", format, dir.Path()});
            EXPECT_EQ(parallel.exitCode, serial.exitCode) << jobs;
            EXPECT_EQ(parallel.out, serial.out) << jobs;
            EXPECT_EQ(parallel.err, serial.err) << jobs;
        }
        // The default: one job per core.
        const RunResult all = RunScan({"--format", format, dir.Path()});
        EXPECT_EQ(all.out, serial.out);
    }
}

}  // namespace
