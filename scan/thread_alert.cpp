/*
 * Forwards the text unchanged, on the calling thread, keeping no state.
 */
#include "scan/thread_alert.h"

#include "platform/platform_services.h"

void ThreadAlert(const std::string& text) { PlatformServices().Alert(text); }
