/*
 * Makes the files that the reliability tests feed to the scanner and the list, with a table of the
 * outcome expected for each. MakeBadInputs encodes one reference stream and cuts, pads or copies
 * its bytes for many of the cases; the others come from further encoder runs, hand-laid frames and
 * file system calls, so sox, lame and twolame must be installed. COpenWatch records through
 * inotify which files are opened: MakeSpecialFiles sets it on a pipe and a device, and
 * WatchSeesAnOpen, called last, proves that it works. Failures are recorded through GoogleTest, so
 * these functions must run inside a test or its suite's set-up.
 */
#include "bad_inputs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame_writer.h"

namespace {

std::string Cut(const std::string& bytes, std::size_t from, std::size_t count) {
    return bytes.substr(from, count);
}

// An ID3v2.3 tag of `total` bytes (header included) that holds only padding, as a tagger leaves
// room for a large cover picture.
std::string PaddingTag(std::size_t total) {
    // The zeros are added as single characters, because in a string literal the first one would
    // end the text.
    std::string tag = "ID3";
    tag += '\x03';
    tag += '\x00';
    tag += '\x00';
    // The size field leaves out the ten header bytes, so `total` must be at least 10 or the
    // subtraction wraps.
    const std::uint32_t size = std::uint32_t(total - 10);
    // Each size byte carries seven bits with the top bit clear. A total of 600,000 gives 599,990,
    // written as 0, 36, 79, 54.
    for (int shift : {21, 14, 7, 0}) tag += char((size >> shift) & 0x7F);
    tag.resize(total, '\0');
    return tag;
}

void Encode(const std::string& folder, const std::string& name, const std::string& tool,
            const std::string& soxRate = "44100", int channels = 2) {
    // The hidden WAV lies beside the result and is removed afterwards, so that the folder a test
    // scans holds only the encoded file.
    const std::string wav = folder + "/." + name + ".wav";
    // Dither is off and sox runs in repeatable mode, so the samples handed to the encoder do not
    // vary from run to run.
    RunShell("sox -R -D -n -r " + soxRate + " -c " + std::to_string(channels) + " -b 16 " +
             ShellQuote(wav) + " synth 3 sine 440 sine 660 2>/dev/null");
    RunShell(tool + " " + ShellQuote(wav) + " " + ShellQuote(folder + "/" + name));
    std::filesystem::remove(wav);
}

}  // namespace

std::string GoodFileName() { return "good.mp3"; }

std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    // Inside single quotes only the quote itself is special: it closes the string, adds an escaped
    // quote and opens it again, so it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void RunShell(const std::string& command) {
    const int status = std::system(command.c_str());
    // The value from system() is a wait status, to be taken apart before the exit code can be
    // read. A failing ASSERT leaves only this function; the caller goes on.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

std::vector<BadInput> MakeBadInputs(const std::string& folder) {
    namespace fs = std::filesystem;
    const auto at = [&](const std::string& name) { return folder + "/" + name; };

    Encode(folder, GoodFileName(), "lame --quiet -b 128");
    const std::string good = ReadBytes(at(GoodFileName()));
    // The cuts at 20,000 and 30,200 bytes must fall well inside the stream. Three seconds at 128
    // kbit/s make about 48,000 bytes.
    EXPECT_GT(good.size(), 40000u);

    EXPECT_TRUE(WriteBytes(at("empty.mp3"), ""));
    EXPECT_TRUE(WriteBytes(at("text.mp3"), "Liste des morceaux\nface A\nface B\n"));
    fs::create_directory(at("folder.mp3"));
    EXPECT_EQ(::mkfifo(at("pipe.mp3").c_str(), 0644), 0);
    // Reading /dev/zero never reaches an end, so a scan that opened it as a file could go on for
    // ever.
    fs::create_symlink("/dev/zero", at("device.mp3"));
    // The bytes go in before the mode is cleared, as mode 0 would bar the writing too. It does not
    // stop a process that may override file permissions, such as one run by root.
    EXPECT_TRUE(WriteBytes(at("noperm.mp3"), good));
    ::chmod(at("noperm.mp3").c_str(), 0);
    // 200 bytes into a frame, well behind the first ones.
    EXPECT_TRUE(WriteBytes(at("truncated.mp3"), Cut(good, 0, 30000 + 200)));
    // Text never holds a sync byte, so no frame can start inside it.
    std::string junk;
    while (junk.size() < 3000) junk += "not a frame, only words. ";
    // At 417 or 418 bytes a frame, byte 20,000 lies inside the 48th frame, so the junk splits a
    // frame.
    EXPECT_TRUE(WriteBytes(at("junk.mp3"), Cut(good, 0, 20000) + junk + good.substr(20000)));
    EXPECT_TRUE(WriteBytes(at("bigtag.mp3"), PaddingTag(kLeadingTagSize) + good));
    // Free format at 320 kbit/s: frames are not where the 128 kbit/s sizing puts them, so no
    // chain of headers is found. At 128 kbit/s the chain holds and the scan refuses the stream.
    Encode(folder, "free320.mp3", "lame --quiet --freeformat -b 320");
    Encode(folder, "free128.mp3", "lame --quiet --freeformat -b 128");
    {
        // No Debian encoder writes Layer I: lay the frames out.
        FrameSpec layer1;
        layer1.layer = 1;
        layer1.bitrateIndex = 4;  // 128 kbit/s
        layer1.mode = 0;
        layer1.modeExtension = 0;
        const Bytes frames = Frames(layer1, 300);
        EXPECT_TRUE(WriteBytes(at("layer1.mp3"), std::string(frames.begin(), frames.end())));
    }
    Encode(folder, "layer2.mp3", "twolame --quiet -b 192");
    Encode(folder, "mpeg25.mp3", "lame --quiet -m m --resample 8 -b 16", "44100", 1);
    {
        // Sparse: the reference stream at the start and again in the middle, where the first
        // check looks, and a hole of zeros around them. Takes no room on disk.
        std::ofstream out(at("sparse.mp3"), std::ios::binary | std::ios::trunc);
        // Closing the stream puts its buffered bytes in the file before resize_file extends it
        // with a hole.
        out.write(good.data(), std::streamsize(good.size()));
        out.close();
        fs::resize_file(at("sparse.mp3"), std::uintmax_t(kSparseSize));
        // Opened for reading as well as writing, since opening for output alone would empty the
        // file.
        std::fstream middle(at("sparse.mp3"), std::ios::binary | std::ios::in | std::ios::out);
        middle.seekp(std::streamoff(kSparseSize / 2));
        middle.write(good.data(), std::streamsize(good.size()));
        EXPECT_TRUE(middle.good());
    }
    fs::create_directory(at("loop"));
    // The target is relative to the link's own folder, so loop/up leads back to `folder` and a
    // walk that follows links never ends.
    fs::create_directory_symlink("..", at("loop/up"));
    EXPECT_TRUE(WriteBytes(at("loop/inner.mp3"), good));
    fs::create_symlink("self.mp3", at("self.mp3"));
    for (const char* name :
         {"bad\xFF\xFE.mp3", "two\nlines.mp3", "<a&b>\"c'.mp3", "ctl\x01\x1B.mp3"})
        EXPECT_TRUE(WriteBytes(at(name), good));

    const std::string freeText =
        "scan failed: This file seems free format bitstream. Free format bitstream is not "
        "supported. Sorry.";
    // Every file made above that a scan could list needs its row here, as the tests also fail on
    // rows they do not expect. The flag after the outcome is for the file list filled from this
    // folder: loop/inner.mp3 is scanned by the recursive run but has no row there.
    return {
        {GoodFileName(), "an ordinary file (reference)", CliOutcome::Scanned, true, ""},
        {"empty.mp3", "empty file", CliOutcome::NotMp3, false, "not MP3"},
        {"text.mp3", "text file named .mp3", CliOutcome::NotMp3, false, "not MP3"},
        {"folder.mp3", "directory named .mp3", CliOutcome::Skipped, false, ""},
        {"pipe.mp3", "named pipe named .mp3", CliOutcome::Skipped, false, ""},
        {"device.mp3", "device named .mp3 (link to /dev/zero)", CliOutcome::Skipped, false, ""},
        {"noperm.mp3", "no read permission", CliOutcome::Unreadable, false,
         "cannot read: Permission denied"},
        {"truncated.mp3", "truncated mid-frame", CliOutcome::Scanned, true, ""},
        {"junk.mp3", "junk between frames", CliOutcome::Scanned, true, ""},
        {"bigtag.mp3", "600 KB leading ID3v2 tag", CliOutcome::Scanned, true, ""},
        {"free320.mp3", "free format, 320 kbit/s", CliOutcome::NotMp3, false, "not MP3"},
        {"free128.mp3", "free format, 128 kbit/s", CliOutcome::Failed, true, freeText},
        {"layer1.mp3", "Layer I", CliOutcome::Scanned, true, ""},
        {"layer2.mp3", "Layer II (twolame)", CliOutcome::Scanned, true, ""},
        {"mpeg25.mp3", "MPEG-2.5, 8 kHz", CliOutcome::Scanned, true, ""},
        {"sparse.mp3", "sparse file of 2.5 GB", CliOutcome::Scanned, true, ""},
        {"loop/inner.mp3", "file under a symlink loop (loop/up -> ..)", CliOutcome::Scanned, false,
         ""},
        {"self.mp3", "symlink loop named .mp3 (self.mp3 -> self.mp3)", CliOutcome::Skipped, false,
         ""},
        {"bad\xFF\xFE.mp3", "name not valid UTF-8", CliOutcome::Scanned, true, ""},
        {"two\nlines.mp3", "name with a newline", CliOutcome::Scanned, true, ""},
        {"<a&b>\"c'.mp3", "name with XML special characters", CliOutcome::Scanned, true, ""},
        {"ctl\x01\x1B.mp3", "name with control characters", CliOutcome::Scanned, true, ""},
    };
}

// Without IN_NONBLOCK, reading an empty queue would wait for an event instead of returning.
COpenWatch::COpenWatch() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(m_fd, 0) << "no inotify";
}

COpenWatch::~COpenWatch() {
    if (m_fd >= 0) ::close(m_fd);
}

void COpenWatch::Watch(const std::string& path) {
    const int wd = ::inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_DONT_FOLLOW);
    ASSERT_GE(wd, 0) << path;
    m_watches.emplace_back(wd, path);
}

// Reading takes the events out of the queue, so each call reports only the opens since the last
// one.
std::vector<std::string> COpenWatch::Opened() {
    std::vector<std::string> opened;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // An event names its file only by watch number. The mask is tested because inotify
            // also sends events nobody asked for, such as the one when a watch ends.
            for (const auto& [wd, path] : m_watches)
                if (wd == event->wd && (event->mask & IN_OPEN)) opened.push_back(path);
            // Records vary in length: the fixed part is followed by `len` bytes of name.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return opened;
}

std::vector<std::string> MakeSpecialFiles(const std::string& folder, const std::string& goodBytes,
                                          COpenWatch& watch) {
    std::vector<std::string> made;
    const std::string pipe = folder + "/pipe.mp3", null = folder + "/null.mp3";
    EXPECT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    made.push_back(pipe);
    // Making a device node needs a privilege; when it is refused, the pipe alone is returned, so
    // callers must not count on two entries.
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) made.push_back(null);
    EXPECT_TRUE(WriteBytes(folder + "/good.mp3", goodBytes));
    for (const std::string& path : made) watch.Watch(path);
    return made;
}

void WatchSeesAnOpen(COpenWatch& watch, const std::string& path) {
    // Without O_NONBLOCK, opening a pipe for reading would wait until something opened it for
    // writing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{path}) << "the watch sees nothing";
}
