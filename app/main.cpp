// Tavlero, the desktop program: folder tree and file list of MP3 files with their encoder and
// quality.

#include <QtWidgets/QApplication>

#include "app/desktop_startup.h"
#include "app/run.h"
#include "filelist/product_info.h"
#include "platform/desktop_services.h"
#include "platform/runtime/app_paths.h"
#include "platform/runtime/log_file.h"
#include "platform/startup_globals.h"
#include "platform/version_title.h"
#include "settings/interface_language.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // takes its own options (-platform, -style, ...) out of argv
    // The language is taken before the settings are read for the windows: every text of every
    // window is made in it.
    PrepareDesktopApplication(ReadInterfaceLanguage(SettingsFilePath()));

    // Boxes, the trash, the clipboard and the opener are the desktop's from here on.
    CDesktopServices desktop;
    SetPlatformServices(&desktop);

    StartLogFile();  // the lines go there once logging is switched on, by the settings or the menu

    for (int i = 1; i < argc; ++i) g_strCommandLine.emplace_back(argv[i]);
    g_strVersionTitle = VersionTitle();

    const int status = Run();
    SetPlatformServices(nullptr);  // the desktop's services end with main
    return status;
}
