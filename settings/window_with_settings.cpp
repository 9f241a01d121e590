/*
 * Runs the options dialog over both panes and applies their pages only on a non-zero result.
 */
#include "settings/window_with_settings.h"

int RunOptionPages(CWindowWithSettings* list, CWindowWithSettings* tree, COptionsSheet& sheet,
                   const std::function<int(COptionsSheet&)>& showModal) {
    // Both panes share this one local, so its address must not be used after the return.
    int changed = 0;
    if (tree != nullptr) tree->InitOptionPages(&changed);
    if (list != nullptr) list->InitOptionPages(&changed);
    if (list != nullptr) list->AddOptionPages(sheet);
    if (tree != nullptr) tree->AddOptionPages(sheet);
    const int result = showModal ? showModal(sheet) : 0;
    if (result != 0) {
        if (tree != nullptr) tree->ApplyOptionPages(changed);
        if (list != nullptr) list->ApplyOptionPages(changed);
    }
    return result;
}
