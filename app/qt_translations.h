#pragma once
// Qt's own texts (standard buttons, the file and colour dialogs) in French like the rest of the
// program. Without the catalogue the program starts all the same, with Qt's English texts.

class QCoreApplication;
class QString;

// Loads qtbase_fr.qm from `folder` and installs it in `app`; false when it is not there.
bool InstallQtFrenchTranslation(QCoreApplication& app, const QString& folder);
// The same from the folder Qt's translations were installed in.
bool InstallQtFrenchTranslation(QCoreApplication& app);
