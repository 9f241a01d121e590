#include "app/run.h"

#include <QtWidgets/QApplication>

#include "platform/window_factory.h"

int Run() {
    std::unique_ptr<CFrameWindowStuff> frame = CreateWindowObject(kMainFrameWindowId, nullptr);
    if (!frame || !frame->Create(nullptr, nullptr)) return 1;
    // Closing the main window ends the loop with 0.
    const int result = QApplication::exec();
    frame.reset();  // destroys a window still open, then saves the settings
    return result;
}
