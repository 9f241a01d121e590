// Qt's own texts in French: the standard buttons of a box and of a dialog's button row read French
// once the start-up code has loaded Qt's catalogue, and a missing catalogue leaves them English
// without stopping anything. With English chosen, the program's texts and Qt's are English.

#include "app/qt_translations.h"

#include <gtest/gtest.h>

#include <QtCore/QLibraryInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <cstdlib>
#include <string>

#include "app/desktop_startup.h"

namespace {

struct ButtonTexts {
    QString boxYes, boxNo, rowCancel, rowClose;
};

// The buttons' texts without their shortcut marks.
ButtonTexts StandardButtonTexts() {
    const auto plain = [](QAbstractButton* button) {
        return button->text().remove(QLatin1Char('&'));
    };
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    QDialogButtonBox row(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    return {plain(box.button(QMessageBox::Yes)), plain(box.button(QMessageBox::No)),
            plain(row.button(QDialogButtonBox::Cancel)),
            plain(row.button(QDialogButtonBox::Close))};
}

// Each case runs in a process of its own, so each starts with Qt's English texts.
TEST(QtTranslations, StandardButtonsReadFrenchAfterStartUp) {
    ASSERT_EQ(StandardButtonTexts().boxYes, QStringLiteral("Yes")) << "Qt's English before";
    PrepareDesktopApplication();
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("tavlero"));
    const ButtonTexts texts = StandardButtonTexts();
    EXPECT_EQ(texts.boxYes, QStringLiteral("Oui"))
        << "qtbase_fr.qm in " << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
    EXPECT_EQ(texts.boxNo, QStringLiteral("Non"));
    EXPECT_EQ(texts.rowCancel, QStringLiteral("Annuler"));
    EXPECT_EQ(texts.rowClose, QStringLiteral("Fermer"));
}

TEST(QtTranslations, AMissingCatalogueLeavesQtsEnglishAndTheBoxesWork) {
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(InstallQtFrenchTranslation(*qApp, empty.path()));
    EXPECT_FALSE(InstallQtFrenchTranslation(*qApp, empty.path() + QStringLiteral("/none")));
    const ButtonTexts texts = StandardButtonTexts();
    EXPECT_EQ(texts.boxYes, QStringLiteral("Yes"));
    EXPECT_EQ(texts.rowCancel, QStringLiteral("Cancel"));
}

// The program's own texts follow the choice; Qt's follow them, so a box reads in one language.
TEST(QtTranslations, EachChoiceShowsOneLanguageInTheProgramsTextsAndQts) {
    const struct {
        InterfaceLanguage choice;
        const char* lang;  // LANG for the case; the other locale variables are unset
        const char* menu;
        const char* yes;
    } cases[] = {
        {InterfaceLanguage::French, "en_GB.UTF-8", "&Fichier", "Oui"},
        {InterfaceLanguage::English, "fr_FR.UTF-8", "&File", "Yes"},
        {InterfaceLanguage::System, "en_GB.UTF-8", "&File", "Yes"},
        {InterfaceLanguage::System, "fr_FR.UTF-8", "&Fichier", "Oui"},
    };
    for (const auto& c : cases) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
        ::setenv("LANG", c.lang, 1);
        // What the previous case installed goes first, as in a program started afresh.
        for (QTranslator* old : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(old);
            delete old;
        }
        PrepareDesktopApplication(c.choice);
        const std::string where = std::to_string(int(c.choice)) + " with LANG=" + c.lang;
        EXPECT_EQ(QCoreApplication::translate("MainFrame", "&Fichier").toStdString(), c.menu)
            << where;
        EXPECT_EQ(StandardButtonTexts().boxYes.toStdString(), c.yes) << where;
    }
}

}  // namespace
