#pragma once
// The program's name-and-version text and its maker's web address.

#include <string>

// "Tavlero " + major "." minor, with the third number glued on when it is not zero:
// 1.0.0 gives "Tavlero 1.0", 2.0.1 gives "Tavlero 2.01", 3.5.2 gives "Tavlero 3.52".
std::string MakeVersionTitle(int major, int minor, int third);

// The title of this build.
const std::string& VersionTitle();

// Set at build time (TAVLERO_WEB_ADDRESS).
const std::string& MakerWebAddress();
