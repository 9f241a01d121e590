#pragma once
// The files the spectrum benchmarks decode: those named in TAVLERO_SPECTRUM_FILES (a list
// joined by ':'), else one minute of noise and a tone made once with sox and lame at 320
// kbit/s in /tmp. Empty when neither is there.

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> NamedSpectrumBenchFiles() {
    std::vector<std::string> files;
    if (const char* list = std::getenv("TAVLERO_SPECTRUM_FILES")) {
        std::istringstream in(list);
        for (std::string path; std::getline(in, path, ':');)
            if (!path.empty()) files.push_back(path);
    }
    return files;
}

inline std::string MadeSpectrumBenchFile() {
    const std::string wav = "/tmp/tavlero-bench-spectrum.wav",
                      mp3 = "/tmp/tavlero-bench-spectrum.mp3";
    const std::string make = "test -s " + mp3 + " || (sox -q -n -r 44100 -b 16 -c 2 " + wav +
                             " synth 60 whitenoise sine 440 vol 0.3 && lame --quiet -b 320 " + wav +
                             " " + mp3 + " && rm -f " + wav + ")";
    return std::system(make.c_str()) == 0 ? mp3 : std::string();
}
