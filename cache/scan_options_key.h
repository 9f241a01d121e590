#pragma once
// The part of the scan's options a cached result depends on, folded into one number stored
// beside each row: a row made under other options is a miss.

#include <cstdint>
#include <string>

struct ResultOptions {
    int frameLimit = 1000;  // 0 = every frame
    bool readAllUnknown = true;
    bool monoQuality = false;
    bool checkMusicCrc = false;
    std::string engineVersion = CompiledEngineVersion();  // "major.minor.patch.build"

    static std::string CompiledEngineVersion();
};

std::uint64_t ResultOptionsKey(const ResultOptions& options);
