// The announcer of the files a scan takes next: it keeps to its window, skips what is taken,
// and stops at once however far it got, with workers telling it from several threads.

#include "platform/runtime/read_ahead.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

std::vector<std::string> SomeFiles(const TempFolder& folder, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const std::string path = folder.Path() + "/f" + std::to_string(i) + ".mp3";
        std::ofstream(path) << std::string(1000 + i, 'x');
        paths.push_back(path);
    }
    paths.push_back("");                       // a target that could not be named
    paths.push_back(folder.Path() + "/gone");  // one that went away
    return paths;
}

TEST(ReadAhead, WorkersOnSeveralThreadsThenAStop) {
    TempFolder folder;
    for (const int frameLimit : {1000, 0}) {
        CReadAhead ahead(SomeFiles(folder, 40), frameLimit, 8);
        std::thread a([&] {
            for (std::size_t i = 0; i < 42; i += 2) ahead.Taken(i);
        });
        std::thread b([&] {
            for (std::size_t i = 1; i < 42; i += 2) ahead.Taken(i);
        });
        a.join();
        b.join();
    }
}

TEST(ReadAhead, StopsBeforeAnythingIsTakenAndWithNoFiles) {
    TempFolder folder;
    { CReadAhead ahead(SomeFiles(folder, 3), 1000, 4); }
    { CReadAhead ahead({}, 1000, 4); }
    {
        CReadAhead ahead({}, 0, 4);
        ahead.Taken(5);  // past the end: nothing to announce
    }
}

}  // namespace
