#pragma once
// The windows' texts in one language at a time. French: the program's texts as written, and
// Qt's own (standard buttons, the file and colour dialogs) from Qt's French catalogue. English:
// the program's English catalogue, compiled into the program, and Qt's texts in English. A
// catalogue that is missing leaves its texts as they are built, without stopping anything.

#include "settings/interface_language.h"

class QCoreApplication;
class QString;

// Where the program's English catalogue lies among the compiled-in resources.
inline constexpr const char* kEnglishCatalogue = ":/translations/tavlero_en.qm";

// Loads qtbase_fr.qm from `folder` and installs it in `app`; false when it is not there.
bool InstallQtFrenchTranslation(QCoreApplication& app, const QString& folder);
// The same from the folder Qt's translations were installed in.
bool InstallQtFrenchTranslation(QCoreApplication& app);

// Installs the catalogues of `language` (French or English; System is resolved first). False
// when the program's own catalogue for it could not be loaded.
bool InstallInterfaceTranslations(QCoreApplication& app, InterfaceLanguage language);
