// The main of every test that needs a Qt application: one application for the whole run, made
// before the first test and on the offscreen platform unless the environment names another.
// Built three ways, for tests that need widgets, only Qt Gui, or only Qt Core.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(TAVLERO_TEST_APP_WIDGETS)
#include <QtWidgets/QApplication>
using TestApplicationType = QApplication;
#elif defined(TAVLERO_TEST_APP_GUI)
#include <QtGui/QGuiApplication>
using TestApplicationType = QGuiApplication;
#else
#include <QtCore/QCoreApplication>
using TestApplicationType = QCoreApplication;
#endif

namespace {

// The window keeps a scan cache: a test run gets one of its own, gone at its end, and never
// writes into the user's.
std::string g_cacheFolder;

void RemoveCacheFolder() {
    std::error_code ignored;
    if (!g_cacheFolder.empty()) std::filesystem::remove_all(g_cacheFolder, ignored);
}

void UsePrivateCache() {
    if (std::getenv("TAVLERO_CACHE_DIR")) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlero-test-cache-XXXXXX");
    if (!mkdtemp(pattern.data())) return;
    g_cacheFolder = pattern;
    ::setenv("TAVLERO_CACHE_DIR", g_cacheFolder.c_str(), 1);
    std::atexit(RemoveCacheFolder);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    UsePrivateCache();
    ::testing::InitGoogleTest(&argc, argv);
    // Left alive on purpose: widgets and workers a test leaves behind may still reach it while
    // the program ends.
    auto* app = new TestApplicationType(argc, argv);
#if defined(TAVLERO_TEST_APP_WIDGETS) || defined(TAVLERO_TEST_APP_GUI)
    // A test closes windows of its own; that must not end the event loops it runs.
    app->setQuitOnLastWindowClosed(false);
#endif
    (void)app;
    return RUN_ALL_TESTS();
}
