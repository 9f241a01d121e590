#pragma once
// The program's version numbers, compiled in from the build's project version
// (tavlero_engine passes them to everything that links it).

#if !defined(TAVLERO_VERSION_MAJOR) || !defined(TAVLERO_VERSION_MINOR) || \
    !defined(TAVLERO_VERSION_PATCH) || !defined(TAVLERO_VERSION_BUILD)
#error "link tavlero_engine to get the version numbers"
#endif

inline constexpr int kVersionMajor = TAVLERO_VERSION_MAJOR;
inline constexpr int kVersionMinor = TAVLERO_VERSION_MINOR;
inline constexpr int kVersionPatch = TAVLERO_VERSION_PATCH;
inline constexpr int kVersionBuild = TAVLERO_VERSION_BUILD;
