// "Langue de l'interface" on the general page: the three choices in their order, French by
// default, a choice kept only on OK, taken without a rescan, and a note saying when it applies.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include "settings/interface_language.h"
#include "tests/options/options_sheet_fixture.h"

namespace tavlero_test {
namespace {

// The chosen language is read and set through free functions, so it outlives the list, tree and
// sheet of one test. TearDown puts French back before the fixture takes its objects down, so a
// test that stops halfway does not change what the next one starts from.
class LanguageOptionTest : public OptionsSheetTest {
protected:
    void TearDown() override {
        SetChosenInterfaceLanguage(InterfaceLanguage::French);
        OptionsSheetTest::TearDown();
    }
};

TEST_F(LanguageOptionTest, FrenchByDefaultAndTheChoiceKeptOnOkOnlyWithoutARescan) {
    Run([&](COptionsSheet& sheet) {
        QComboBox* language = Find<QComboBox>(sheet, "interfaceLanguage");
        QStringList items;
        for (int i = 0; i < language->count(); ++i) items << language->itemText(i);
        EXPECT_EQ(items, (QStringList{QString::fromUtf8("Français"), QStringLiteral("English"),
                                      QString::fromUtf8("Langue du système")}));
        EXPECT_EQ(language->currentIndex(), 0);
        EXPECT_EQ(Find<QLabel>(sheet, "interfaceLanguageNote")->text(),
                  QString::fromUtf8("Prend effet au prochain démarrage."));
        language->setCurrentIndex(1);
        // The sheet is rejected after English was picked, so the choice must not have left the
        // combo box.
        return false;  // Annuler
    });
    EXPECT_EQ(ChosenInterfaceLanguage(), InterfaceLanguage::French) << "Annuler keeps it";

    // The order makes each pass a real change: French to English, English to System, System to
    // French.
    for (const auto& [index, choice] :
         {std::pair{1, InterfaceLanguage::English}, std::pair{2, InterfaceLanguage::System},
          std::pair{0, InterfaceLanguage::French}}) {
        // The init capture gives the lambda a plain variable, because C++17 does not let a lambda
        // capture a structured binding itself.
        Run([&, index = index](COptionsSheet& sheet) {
            Find<QComboBox>(sheet, "interfaceLanguage")->setCurrentIndex(index);
            return true;  // OK
        });
        EXPECT_EQ(ChosenInterfaceLanguage(), choice) << index;
        Run([&, index = index](COptionsSheet& sheet) {
            EXPECT_EQ(Find<QComboBox>(sheet, "interfaceLanguage")->currentIndex(), index)
                << "the sheet opens on the choice kept";
            return false;
        });
    }
    // The scan count is compared with the one taken in SetUp, so this covers all seven runs.
    EXPECT_FALSE(Rescanned()) << "the language alone asks for no new scan";
}

}  // namespace
}  // namespace tavlero_test
