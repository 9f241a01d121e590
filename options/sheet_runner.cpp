// Makes UWM_OPTIONS open the options sheet: registered when the program starts.
#include <QtWidgets/QApplication>

#include "options/options_sheet.h"
#include "platform/options_sheet.h"
#include "settings/window_with_settings.h"

namespace {

void RunSheet(QWidget* owner, CWindowWithSettings* list, CWindowWithSettings* tree) {
    QWidget* active = QApplication::activeWindow();
    // Being local, the sheet is destroyed with its pages when this returns. It has no parent when
    // there is neither an active window nor an owner.
    COptionsSheet sheet(active ? active : (owner ? owner->window() : nullptr));
    RunOptionPages(list, tree, sheet,
                   [](COptionsSheet& shown) { return shown.exec() == QDialog::Accepted ? 1 : 0; });
}

// The constant is there for its initializer, which does the registering.
const bool registered = [] {
    SetOptionsSheetRunner(RunSheet);
    return true;
}();

}  // namespace
