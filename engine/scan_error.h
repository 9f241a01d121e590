#pragma once
// The engine's fatal scan error: carries exactly the message text the scan throws.

#include <stdexcept>
#include <string>

class Mp3Error : public std::runtime_error {
public:
    explicit Mp3Error(const std::string& text) : std::runtime_error(text) {}
};

// The three texts a scan can end with.
inline constexpr const char kNoHeaderText[] = "Cannot find valid mp3 header, scanning failed\n";
inline constexpr const char kFirstHeaderInvalidText[] =
    "Hmm - I thought I'd found a header... \r\nPlease report this bug...\r\n";
inline constexpr const char kFreeFormatText[] =
    "This file seems free format bitstream.\nFree format bitstream is not supported.\nSorry.\n";
