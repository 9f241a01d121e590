/*
 * Gives Qt the program's identity and language; the names and the icon go through static setters.
 */
#include "app/desktop_startup.h"

#include <QtGui/QIcon>
#include <QtWidgets/QApplication>

#include "app/qt_translations.h"

void PrepareDesktopApplication(InterfaceLanguage language) {
    QApplication::setApplicationName(QStringLiteral("tavlero"));
    QApplication::setDesktopFileName(QStringLiteral("tavlero"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tavlero-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    // Translations are installed on an application object, so without one this step is skipped.
    if (QCoreApplication* app = QCoreApplication::instance())
        InstallInterfaceTranslations(*app, language);
}
