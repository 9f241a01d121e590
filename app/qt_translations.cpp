#include "app/qt_translations.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QString>
#include <QtCore/QTranslator>
#include <cstdlib>

namespace {

bool InstallCatalogue(QCoreApplication& app, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);  // lives as long as the application
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace

bool InstallQtFrenchTranslation(QCoreApplication& app, const QString& folder) {
    return InstallCatalogue(app, QStringLiteral("qtbase_fr"), folder);
}

bool InstallQtFrenchTranslation(QCoreApplication& app) {
    return InstallQtFrenchTranslation(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool InstallInterfaceTranslations(QCoreApplication& app, InterfaceLanguage language) {
    const auto environment = [](const char* name) -> const char* { return std::getenv(name); };
    if (ResolveInterfaceLanguage(language, environment) != InterfaceLanguage::English) {
        InstallQtFrenchTranslation(app);  // the program's own texts are French as written
        return true;
    }
    // Qt's texts are English as built; its English catalogue only settles plural forms.
    InstallCatalogue(app, QStringLiteral("qtbase_en"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return InstallCatalogue(app, QString::fromLatin1(kEnglishCatalogue), QString());
}
