#include "app/desktop_startup.h"

#include <QtGui/QIcon>
#include <QtWidgets/QApplication>

#include "app/qt_translations.h"

void PrepareDesktopApplication() {
    QApplication::setApplicationName(QStringLiteral("tavlero"));
    QApplication::setDesktopFileName(QStringLiteral("tavlero"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tavlero-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    if (QCoreApplication* app = QCoreApplication::instance())
        InstallQtFrenchTranslation(*app);  // without it Qt's buttons and dialogs stay English
}
