#pragma once
// The few message boxes the program shows, reached from code below the windows. The desktop program
// installs a handler that shows a real box owned by the active window; without one (the headless
// scanner, tests) the text goes to the debug output.

#include <functional>
#include <string>

using MessageBoxHandler = std::function<void(const std::string& text, const std::string& caption)>;

// Replaces the handler and returns the previous one; an empty handler restores the default.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// A box with an OK button; an empty caption shows none.
void ShowMessageBox(const std::string& text, const std::string& caption = std::string());
