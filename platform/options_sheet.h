#pragma once
// How the view runs the options sheet for UWM_OPTIONS. The options window registers a runner that
// builds the sheet and takes the panes' pages through it (RunOptionPages in the settings library:
// the tree's pages filled before the list's, the list's shown first, applied tree first on OK);
// until one is registered the command does nothing.

#include <functional>

class CWindowWithSettings;
class QWidget;

// list or tree is null when that pane is missing.
using OptionsSheetRunner =
    std::function<void(QWidget* owner, CWindowWithSettings* list, CWindowWithSettings* tree)>;

// Replaces the runner and returns the previous one.
OptionsSheetRunner SetOptionsSheetRunner(OptionsSheetRunner runner);
const OptionsSheetRunner& GetOptionsSheetRunner();
