// The physical floor of a scan: reads every byte of the files named (folders: their regular
// files, not recursive) in 64 KiB blocks and throws them away, on one or more threads.
// Usage: read_floor [-j N] PATH...

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

uint64_t ReadAll(const std::string& path, std::vector<char>& buf) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    uint64_t total = 0;
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0) total += uint64_t(n);
    ::close(fd);
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    int jobs = 1;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-j" && i + 1 < argc) {
            jobs = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec)) {
                if (entry.is_regular_file(ec)) files.push_back(entry.path().string());
            }
        } else {
            files.push_back(arg);
        }
    }
    std::atomic<size_t> next{0};
    std::atomic<uint64_t> bytes{0};
    auto work = [&] {
        std::vector<char> buf(65536);
        for (size_t i; (i = next++) < files.size();) bytes += ReadAll(files[i], buf);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < jobs; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    std::printf("%zu files, %llu bytes\n", files.size(), static_cast<unsigned long long>(bytes));
    return 0;
}
