#pragma once
// One QCoreApplication for a test executable: Qt events need it, a display is not needed.

#include <QCoreApplication>

inline QCoreApplication& TestCoreApplication() {
    static int argc = 1;
    static char name[] = "tavlero-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    return *QCoreApplication::instance();
}
