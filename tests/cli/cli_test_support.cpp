/*
 * Supplies the tests with input files and runs the scanner on them as a separate process. Audio
 * comes from two sources: sox and lame, driven through shell commands with quoted paths, and an
 * in-memory bit writer that lays out MPEG frames field by field. A run sends both output streams
 * to files in a temporary folder and reads them back once the child has ended. Failures are
 * reported through GoogleTest checks, so the helpers have to be called from inside a running test
 * or suite set-up.
 */
#include "cli_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

// Packs fields of any width into bytes, highest bit first, which is the order MPEG headers use.
class CBitWriter {
public:
    // Writes the low `bits` bits of value; higher ones are ignored. After Put(0xFFFB, 16) the
    // bytes are FF FB, and Put(9, 4) then opens a third byte holding 0x90, its low half free for
    // the next field.
    void Put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            // A byte is added when its first bit arrives, so a total that is a multiple of 8
            // leaves no empty byte at the end.
            if (m_used == 0) m_bytes.push_back(0);
            if ((value >> i) & 1) m_bytes.back() |= static_cast<char>(0x80 >> m_used);
            m_used = (m_used + 1) % 8;
        }
    }
    // Gives the bytes away without resetting m_used, so one writer serves one frame;
    // SyntheticStream makes a new one for each.
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
    int m_used = 0;
};

}  // namespace

RunResult RunScan(const std::vector<std::string>& args) {
    CTempDir tmp;
    const std::string outPath = tmp / "stdout";
    const std::string errPath = tmp / "stderr";
    // Files instead of pipes: the child can write any amount while the parent sits in waitpid,
    // with no full pipe to block it. Standard input is /dev/null, so a read there ends at once.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> argv = {TAVLERO_SCAN_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // The pointers lead into argv's own strings, so argv must stay unchanged and alive until
    // posix_spawn returns.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    const int spawned = posix_spawn(&pid, TAVLERO_SCAN_EXE, &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << TAVLERO_SCAN_EXE;
    // Nothing ran, so the caller gets the default exitCode of -1 and empty outputs.
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gets 128 plus its number, as in a shell: signal 11 gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    return result;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

void CopyFile(const std::string& from, const std::string& to) { WriteFile(to, ReadBytes(from)); }

void MakeFolder(const std::string& path) { std::filesystem::create_directories(path); }

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

void Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

void EncodeWithLame(const std::string& path, double seconds, const std::string& options,
                    int channels) {
    const std::string wav = path + ".wav";
    // Repeatable and without dither, so that every run encodes the same bytes.
    Shell("sox -R -D -n -r 44100 -c " + std::to_string(channels) + " -b 16 " + Quote(wav) +
          " synth " + std::to_string(seconds) + " sine 440 sine 660 2>/dev/null");
    // The options stay unquoted so that the shell splits them into words; the paths are quoted and
    // stay whole.
    Shell("lame --quiet " + options + " " + Quote(wav) + " " + Quote(path));
    std::filesystem::remove(wav);
}

void MakeNoiseWithTones(const std::string& wav, int seconds) {
    const std::string noise = wav + ".noise.wav", tones = wav + ".tones.wav";
    const std::string length = " synth " + std::to_string(seconds);
    Shell("sox -R -D -n -r 44100 -c 2 -b 16 " + Quote(noise) + length +
          " whitenoise vol 0.25 2>/dev/null");
    Shell("sox -R -D -n -r 44100 -c 2 -b 16 " + Quote(tones) + length +
          " sine 440 sine 1250 vol 0.3 2>/dev/null");
    Shell("sox -R -D -m " + Quote(noise) + " " + Quote(tones) + " " + Quote(wav) + " 2>/dev/null");
    std::filesystem::remove(noise);
    std::filesystem::remove(tones);
}

// Each frame has 4 header bytes and 32 bytes of side information (20 bits, then 4 times 59), and
// zeros fill the rest.
std::string SyntheticStream(int frames, int mainDataBegin, bool freeFormat) {
    std::string stream;
    for (int f = 0; f < frames; ++f) {
        CBitWriter w;
        w.Put(0xFFFB, 16);             // sync, MPEG-1, Layer III, no CRC
        w.Put(freeFormat ? 0 : 9, 4);  // bitrate index: 128 kbit/s
        w.Put(0, 2);                   // 44100 Hz
        w.Put(0, 1);                   // no padding
        w.Put(0, 1);                   // private
        w.Put(0, 2);                   // stereo
        w.Put(0, 2);                   // mode extension
        w.Put(0, 1);                   // copyright
        w.Put(1, 1);                   // original
        w.Put(0, 2);                   // emphasis
        // The field has 9 bits, so values from 0 to 511 survive whole.
        w.Put(static_cast<std::uint32_t>(mainDataBegin), 9);
        w.Put(0, 3);  // private bits
        w.Put(0, 8);  // scfsi of both channels
        for (int granule = 0; granule < 2; ++granule) {
            for (int channel = 0; channel < 2; ++channel) {
                w.Put(0, 12);  // part2_3_length
                w.Put(0, 9);   // big_values
                w.Put(0, 8);   // global_gain
                w.Put(0, 4);   // scalefac_compress
                // With this bit set, the next 22 bits are read as block type, mixed flag, two
                // tables and three gains, so these fields must follow in this order.
                w.Put(1, 1);   // window switching
                w.Put(2, 2);   // short blocks
                w.Put(0, 1);   // not mixed
                w.Put(0, 10);  // two table_select
                w.Put(0, 9);   // three subblock_gain
                w.Put(0, 1);   // preflag
                w.Put(0, 1);   // scalefac_scale
                w.Put(0, 1);   // count1table_select
            }
        }
        std::string frame = w.Take();
        // 144 * 128000 / 44100 is 417.96, cut to 417 without padding. Free-format frames get the
        // same length, so their headers are evenly spaced too.
        frame.resize(417, '\0');
        stream += frame;
    }
    return stream;
}
