#pragma once
// Runs tavlero-scan with a deadline: a program that blocks (on a pipe, say) fails the test by
// timing out instead of hanging the test run.

#include <string>
#include <vector>

struct BoundedRun {
    bool timedOut = false;
    int exitCode = -1;  // 128 + signal when a signal ended it
    std::string out;
    std::string err;
};

struct RunLimits {
    int timeoutMs = 60000;
    // Without the capabilities that let the superuser read any file (tests/support/dac_override.h).
    bool withoutDacOverride = false;
};

BoundedRun RunScanBounded(const std::vector<std::string>& args, const RunLimits& limits = {});
