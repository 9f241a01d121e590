// The main of every test that needs a Qt application: one application for the whole run, made
// before the first test and on the offscreen platform unless the environment names another.
// Built three ways, for tests that need widgets, only Qt Gui, or only Qt Core.

#include <gtest/gtest.h>

#include <cstdlib>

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

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
