#pragma once
// Helpers for the tavlero-scan tests: a private temporary folder, test files made with the
// Debian encoders or laid out byte by byte, and a way to run the program.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs tavlero-scan with the arguments (no shell between them and the program).
RunResult RunScan(const std::vector<std::string>& args);

// A fresh folder under the build's test-data folder, removed with everything in it.
using CTempDir = TempFolder;

void WriteFile(const std::string& path, const std::string& bytes);
void CopyFile(const std::string& from, const std::string& to);
void MakeFolder(const std::string& path);

// Runs a command line through the shell; fails the test when it does not exit with 0.
void Shell(const std::string& command);
std::string Quote(const std::string& text);

// A sine tone encoded by lame with the given options, e.g. "-b 128" or "-m m --resample 22.05".
void EncodeWithLame(const std::string& path, double seconds, const std::string& options,
                    int channels = 2);

// Full-band noise with tones at 440 and 1250 Hz, 44.1 kHz stereo, made without dither: an
// encoder's low-pass leaves a clear cliff in it.
void MakeNoiseWithTones(const std::string& wav, int seconds);

// MPEG-1 Layer III frames, 128 kbit/s, 44100 Hz, plain stereo, no CRC, no padding (417 bytes
// each), whose side information uses short blocks, no scfsi, no scalefac_scale and the given
// main_data_begin. With `freeFormat` the bitrate index is 0 instead.
std::string SyntheticStream(int frames, int mainDataBegin, bool freeFormat = false);
