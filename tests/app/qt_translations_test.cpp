// Qt's own texts in French: the standard buttons of a box and of a dialog's button row read French
// once the start-up code has loaded Qt's catalogue, and a missing catalogue leaves them English
// without stopping anything.

#include "app/qt_translations.h"

#include <gtest/gtest.h>

#include <QtCore/QLibraryInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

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

}  // namespace
