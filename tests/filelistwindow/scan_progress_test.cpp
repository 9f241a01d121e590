#include "filelist/window/scan_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/window/list_status.h"

namespace {

std::string Show(const ProgressNotice& n) {
    return std::to_string(n.done) + "/" + std::to_string(n.total) + " " + n.file;
}

// What the bar is told through one job and the next: nothing while idle, nothing twice, done
// kept within the total, and a job that goes on starts where it stopped.
TEST(ProgressReport, TellsTheBarEachChangeOfAJobAndNothingElse) {
    std::vector<std::string> posted;
    CProgressReport progress([&](ProgressNotice n) { posted.push_back(Show(n)); });
    progress.Step(3, "/a.mp3");
    progress.End();
    progress.Begin(0);
    EXPECT_TRUE(posted.empty()) << "no job, no bar";
    EXPECT_FALSE(progress.Running());

    progress.Begin(4);
    progress.Step(0, "/a.mp3");
    progress.Step(0, "/a.mp3");
    progress.Step(2, "/c.mp3");
    progress.Step(9, "/d.mp3");
    progress.End();
    progress.End();
    progress.Begin(10, 6);
    EXPECT_EQ(progress.Done(), 6);
    EXPECT_EQ(progress.Total(), 10);
    EXPECT_EQ(posted, (std::vector<std::string>{"0/4 ", "0/4 /a.mp3", "2/4 /c.mp3", "4/4 /d.mp3",
                                                "0/0 ", "6/10 "}));
}

TEST(ProgressReport, TheStopTextSaysHowFarTheScanCame) {
    EXPECT_EQ(StoppedText(1025, 6000), "Arrêté : 1025 sur 6000");
    EXPECT_EQ(StoppedText(0, 1), "Arrêté : 0 sur 1");
}

}  // namespace
