#include "cache/scan_options_key.h"

#include "engine/version.h"

std::string ResultOptions::CompiledEngineVersion() {
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionPatch) + "." + std::to_string(kVersionBuild);
}

std::uint64_t ResultOptionsKey(const ResultOptions& options) {
    // Every option by name in one text, so that no two sets of options can run together.
    const std::string text = "frames=" + std::to_string(options.frameLimit) +
                             ";readAllUnknown=" + (options.readAllUnknown ? "1" : "0") +
                             ";mono=" + (options.monoQuality ? "1" : "0") +
                             ";musicCrc=" + (options.checkMusicCrc ? "1" : "0") +
                             ";engine=" + options.engineVersion;
    // FNV-1a, 64 bits.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}
