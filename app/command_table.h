#pragma once
// The main frame's menus, toolbar, keys and prompts, as data. UI-free: the frame shows the texts
// marked WINDOW_TEXT in the interface's language (context "MainFrame").

#include <string>
#include <vector>

#include "platform/runtime/window_text.h"

struct MenuEntry {
    int id;            // 0 for a separator
    const char* text;  // the item's text; what follows a TAB is the key shown beside it
};

struct MenuDesc {
    const char* title;
    std::vector<MenuEntry> entries;
};

// The menu bar, popups in order.
const std::vector<MenuDesc>& MainMenu();

// The toolbar's buttons in order, 0 for a separator; the n-th button shows image n.
const std::vector<int>& ToolbarButtons();

struct KeyBinding {
    int id;
    const char* keys;  // in the portable form of QKeySequence
};

// The keys that carry commands.
const std::vector<KeyBinding>& KeyBindings();
// The keys a Linux desktop expects besides those (quit, help), on commands that have no key of
// their own above.
const std::vector<KeyBinding>& DesktopKeyBindings();

// The string-table text of a command: the status bar prompt, then after "\n" the tooltip;
// "" for a command without one.
std::string CommandText(int id);
std::string StatusPrompt(int id);  // the part before "\n"
std::string ToolTip(int id);       // the part after "\n" ("" when there is none)

// The status bar's idle text.
inline const char* const kIdleStatusText = WINDOW_TEXT("MainFrame", "Prêt");
// The main window's caption.
inline const char* const kMainCaption = "Tavlero";
