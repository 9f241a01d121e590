/*
 * Forwards to whichever services are in place when it is called.
 */
#include "platform/message_box.h"

#include "platform/platform_services.h"

void ShowMessageBox(const std::string& text, const std::string& caption) {
    PlatformServices().ShowMessageBox(text, caption);
}
