// "Général": frames to read, when to read a file completely, and the interface's language.
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QPalette>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "options/option_pages.h"
#include "options/options_sheet.h"
#include "options/page_widgets.h"
#include "options/prop_pages.h"
#include "platform/theme_colours.h"
#include "settings/interface_language.h"

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction; the constructor translates it, and must
// use the same "Options" context for the lookup to match. The limit is spelled out in both texts,
// so they have to change together with kMaxFrameCount.
const char* const kFrameRangeText = QT_TRANSLATE_NOOP("Options", "(de 0 à 65535)");
const char* const kFrameRangeErrorText =
    QT_TRANSLATE_NOOP("Options", "Le nombre de trames doit être compris entre 0 et 65535.");

// The constructor loads the widgets from m_values and OnApply writes them back, so edits stay in
// the widgets until then. A refused frame count leaves the page showing its message, with the
// focus back in the field.
class CGeneralPage : public COptionsPage {
public:
    explicit CGeneralPage(CPropListGeneral& values) : m_values(values) {
        setWindowTitle(QCoreApplication::translate("Options", "Général"));
        auto* scanBox =
            new QGroupBox(QCoreApplication::translate("Options", "&Scan par défaut "), this);
        auto* scanLayout = new QGridLayout(scanBox);
        m_frames = new QLineEdit(scanBox);
        m_frames->setObjectName(QStringLiteral("frames"));
        // Digits only, as typed; a count too large for the scan is caught on OK.
        m_frames->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*")), m_frames));
        // Twelve zeros wide in the field's own font, so the width follows the font size and leaves
        // ample room for the five digits of 65535.
        m_frames->setMaximumWidth(m_frames->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
        auto* framesLabel = new QLabel(
            QCoreApplication::translate("Options", "Nombre de Trames à lire :"), scanBox);
        framesLabel->setBuddy(m_frames);
        scanLayout->addWidget(framesLabel, 0, 0);
        scanLayout->addWidget(m_frames, 0, 1);
        scanLayout->addWidget(
            new QLabel(QCoreApplication::translate("Options", "(0 = toutes)"), scanBox), 0, 2);
        auto* range = new QLabel(QCoreApplication::translate("Options", kFrameRangeText), scanBox);
        range->setObjectName(QStringLiteral("framesRange"));
        scanLayout->addWidget(range, 0, 3);
        // Shown under the field only after a count out of range, since the last OK.
        m_rangeError =
            new QLabel(QCoreApplication::translate("Options", kFrameRangeErrorText), scanBox);
        m_rangeError->setObjectName(QStringLiteral("framesRangeError"));
        // Has to come after the label is created, because the colouring starts from the label's
        // own palette.
        ColourRangeError();
        // An explicit hide, so showing the page later does not bring the message up with its other
        // children.
        m_rangeError->setVisible(false);
        scanLayout->addWidget(m_rangeError, 1, 1, 1, 3);
        // Column 4 holds nothing; it takes the spare width and keeps the label, field and hints
        // together on the left.
        scanLayout->setColumnStretch(4, 1);

        auto* readBox = new QGroupBox(
            QCoreApplication::translate("Options", "&Lire toutes les trames quand :"), this);
        auto* readLayout = new QVBoxLayout(readBox);
        m_unknown = new QCheckBox(QCoreApplication::translate("Options", "L'Encodeur est inconnu"),
                                  readBox);
        m_unknown->setObjectName(QStringLiteral("readAllUnknown"));
        m_initial = new QCheckBox(
            QCoreApplication::translate("Options", "Le Scan par défaut est terminé"), readBox);
        m_initial->setObjectName(QStringLiteral("readAllInitial"));
        readLayout->addWidget(m_unknown);
        readLayout->addWidget(m_initial);

        auto* languageBox =
            new QGroupBox(QCoreApplication::translate("Options", "Langue de l'interface"), this);
        auto* languageLayout = new QVBoxLayout(languageBox);
        // Each item carries its InterfaceLanguage value as data. Loading searches by that value
        // and OnApply stores it, so items can be reordered or renamed without changing what a
        // stored setting means.
        m_language = new QComboBox(languageBox);
        m_language->setObjectName(QStringLiteral("interfaceLanguage"));
        // Each language by its own name, so it can be found whatever the interface speaks.
        m_language->addItem(QString::fromUtf8("Français"), int(InterfaceLanguage::French));
        m_language->addItem(QStringLiteral("English"), int(InterfaceLanguage::English));
        m_language->addItem(QCoreApplication::translate("Options", "Langue du système"),
                            int(InterfaceLanguage::System));
        auto* languageNote =
            new QLabel(QCoreApplication::translate("Options", "Prend effet au prochain démarrage."),
                       languageBox);
        languageNote->setObjectName(QStringLiteral("interfaceLanguageNote"));
        languageLayout->addWidget(m_language);
        languageLayout->addWidget(languageNote);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(scanBox);
        layout->addWidget(readBox);
        layout->addWidget(languageBox);
        // Takes the spare height, so the three boxes stay together at the top.
        layout->addStretch(1);

        m_frames->setText(QString::number(m_values.m_nFrames));
        SetCheck(m_unknown, m_values.m_nReadAllUnknown);
        SetCheck(m_initial, m_values.m_nReadAllInitial);
        // findData gives -1 when no item carries the value; the max turns that into index 0, so
        // the box falls back to the first item, French, rather than showing no choice.
        m_language->setCurrentIndex(std::max(
            0,
            m_language->findData(int(InterfaceLanguageFromStored(m_values.m_nInterfaceLanguage)))));
    }

    // The language is stored first and without condition, so it is kept even when the frame count
    // is refused.
    void OnApply() override {
        m_values.m_nInterfaceLanguage = m_language->currentData().toInt();
        // The field's text is passed on as typed, and the result decides both the message and the
        // focus. A later accepted count hides the message again.
        const bool inRange =
            m_values.Apply(m_frames->text().toStdString(), CheckOf(m_unknown), CheckOf(m_initial));
        // An empty field means every frame; only a number typed beyond the range is shown wrong.
        m_rangeError->setVisible(!inRange && !m_frames->text().isEmpty());
        // Runs for every refusal, wider than the message above: if an empty field is refused, it
        // beeps and takes the focus with no message shown.
        if (!inRange) {
            Beep();
            m_frames->setFocus();
        }
    }

protected:
    // A palette change, such as a switch between light and dark, can make the chosen red
    // unreadable, so it is worked out again. Setting the label's palette notifies the label and
    // not this page, so this does not call itself.
    void changeEvent(QEvent* event) override {
        COptionsPage::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) ColourRangeError();
    }

private:
    // Red on the window; in a dark palette a lighter red, so it still reads.
    void ColourRangeError() {
        // Starts from the label's current palette and replaces only WindowText, the role a QLabel
        // draws its text with; the other roles stay as they were.
        QPalette red = m_rangeError->palette();
        // palette() is the page's own, which the red never enters, so repeated calls start from
        // the same base colour and do not drift.
        red.setColor(QPalette::WindowText, WarningText(QColor(200, 0, 0), palette()));
        m_rangeError->setPalette(red);
    }

    // A reference to the caller's object, which must stay alive as long as the page.
    CPropListGeneral& m_values;
    QLineEdit* m_frames;
    QLabel* m_rangeError;
    QCheckBox* m_unknown;
    QCheckBox* m_initial;
    QComboBox* m_language;
};

}  // namespace

// The page class is local to this file, so this overload, picked by the value type, is how other
// code gets the page.
void AddOptionPage(COptionsSheet& sheet, CPropListGeneral& values) {
    sheet.AddPage(new CGeneralPage(values));
}
