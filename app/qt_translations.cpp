#include "app/qt_translations.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QString>
#include <QtCore/QTranslator>

bool InstallQtFrenchTranslation(QCoreApplication& app, const QString& folder) {
    auto* translator = new QTranslator(&app);  // lives as long as the application
    if (!translator->load(QStringLiteral("qtbase_fr"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

bool InstallQtFrenchTranslation(QCoreApplication& app) {
    return InstallQtFrenchTranslation(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
