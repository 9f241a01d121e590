/*
 * Builds the program's title and hands out the title and the web address by reference to strings
 * made once, on first use.
 */
#include "filelist/product_info.h"

#include "engine/version.h"

std::string MakeVersionTitle(int major, int minor, int third) {
    std::string title = "Tavlero " + std::to_string(major) + "." + std::to_string(minor);
    // The number is appended without a dot.
    if (third != 0) title += std::to_string(third);
    return title;
}

const std::string& VersionTitle() {
    static const std::string title = MakeVersionTitle(kVersionMajor, kVersionMinor, kVersionPatch);
    return title;
}

const std::string& MakerWebAddress() {
    static const std::string address = TAVLERO_WEB_ADDRESS;
    return address;
}
