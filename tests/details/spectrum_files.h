#pragma once
// Files for the details worker's and window's tests: the record of a whole scan, and real lame
// files made with sox and lame under the test-data folder, full-band noise with a tone whose
// encode leaves a clear cliff at the encoder's low-pass.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/mp3_file.h"
#include "frame_writer.h"

namespace tavlero_test {

// The record a scan of every frame gives, as the list hands it to a window.
inline Mp3Result ScanOf(const std::string& path) {
    CMp3File file;
    EXPECT_TRUE(file.Open(path));
    Mp3Result r{};
    file.ProcessFrames(r, -1, nullptr);
    return r;
}

inline bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

// `seconds` of noise and a tone encoded with `lameOptions`; "" when sox or lame is missing.
inline std::string LameNoiseFile(const std::string& name, int seconds,
                                 const std::string& lameOptions) {
    const std::string dir = TestDataDir();
    const std::string wav = dir + "/" + name + ".wav", mp3 = dir + "/" + name;
    const std::string length = " synth " + std::to_string(seconds);
    if (!Run("sox -R -D -n -r 44100 -c 2 -b 16 '" + wav + ".n.wav'" + length +
             " whitenoise vol 0.25 2>/dev/null") ||
        !Run("sox -R -D -n -r 44100 -c 2 -b 16 '" + wav + ".t.wav'" + length +
             " sine 440 vol 0.3 2>/dev/null") ||
        !Run("sox -R -D -m '" + wav + ".n.wav' '" + wav + ".t.wav' '" + wav + "' 2>/dev/null") ||
        !Run("lame --quiet " + lameOptions + " '" + wav + "' '" + mp3 + "'"))
        return {};
    return mp3;
}

// A lame file `copies` times over, end to end: minutes of audio from seconds of encoding.
// Without a tag (which would give the length of one copy), so its length comes from its size.
inline std::string LongLameFile(const std::string& name, int copies) {
    const std::string one = LameNoiseFile(name + ".one.mp3", 20, "-b 128 -t");
    if (one.empty()) return {};
    const std::string path = TestDataDir() + "/" + name;
    if (!Run("rm -f '" + path + "'")) return {};
    for (int i = 0; i < copies; ++i)
        if (!Run("cat '" + one + "' >> '" + path + "'")) return {};
    return path;
}

}  // namespace tavlero_test
