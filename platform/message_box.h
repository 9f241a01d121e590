#pragma once
// The few message boxes the program shows, reached from code below the windows. They go through
// the platform services: a real box owned by the active window on the desktop; without one (the
// headless scanner, tests) the text goes to the debug output.

#include <string>

// A box with an OK button; an empty caption shows none.
void ShowMessageBox(const std::string& text, const std::string& caption = std::string());
