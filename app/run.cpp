#include "app/run.h"

#include <QtWidgets/QApplication>

#include "platform/window_factory.h"

int Run() {
    CFrameWindowStuff* frame = CreateWindowObject(kMainFrameWindowId, nullptr);
    if (!frame) return 1;
    if (!frame->Create(nullptr, nullptr)) {
        delete frame;
        return 1;
    }
    // Closing the main window ends the loop with 0.
    const int result = QApplication::exec();
    delete frame;  // destroys a window still open, then saves the settings
    return result;
}
