// "Général": frames to read and when to read a file completely.
#include <QtCore/QEvent>
#include <QtGui/QPalette>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "options/option_pages.h"
#include "options/options_sheet.h"
#include "options/page_widgets.h"
#include "options/prop_pages.h"
#include "platform/theme_colours.h"

namespace {

const char* const kFrameRangeText = "(de 0 à 65535)";
const char* const kFrameRangeErrorText = "Le nombre de trames doit être compris entre 0 et 65535.";

class CGeneralPage : public COptionsPage {
public:
    explicit CGeneralPage(CPropListGeneral& values) : m_values(values) {
        setWindowTitle(QString::fromUtf8("Général"));
        auto* scanBox = new QGroupBox(QString::fromUtf8("&Scan par défaut "), this);
        auto* scanLayout = new QGridLayout(scanBox);
        m_frames = new QLineEdit(scanBox);
        m_frames->setObjectName(QStringLiteral("frames"));
        // Digits only, as typed; a count too large for the scan is caught on OK.
        m_frames->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*")), m_frames));
        m_frames->setMaximumWidth(m_frames->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
        auto* framesLabel = new QLabel(QString::fromUtf8("Nombre de Trames à lire :"), scanBox);
        framesLabel->setBuddy(m_frames);
        scanLayout->addWidget(framesLabel, 0, 0);
        scanLayout->addWidget(m_frames, 0, 1);
        scanLayout->addWidget(new QLabel(QStringLiteral("(0 = toutes)"), scanBox), 0, 2);
        auto* range = new QLabel(QString::fromUtf8(kFrameRangeText), scanBox);
        range->setObjectName(QStringLiteral("framesRange"));
        scanLayout->addWidget(range, 0, 3);
        // Shown under the field only after a count out of range, since the last OK.
        m_rangeError = new QLabel(QString::fromUtf8(kFrameRangeErrorText), scanBox);
        m_rangeError->setObjectName(QStringLiteral("framesRangeError"));
        ColourRangeError();
        m_rangeError->setVisible(false);
        scanLayout->addWidget(m_rangeError, 1, 1, 1, 3);
        scanLayout->setColumnStretch(4, 1);

        auto* readBox = new QGroupBox(QString::fromUtf8("&Lire toutes les trames quand :"), this);
        auto* readLayout = new QVBoxLayout(readBox);
        m_unknown = new QCheckBox(QString::fromUtf8("L'Encodeur est inconnu"), readBox);
        m_unknown->setObjectName(QStringLiteral("readAllUnknown"));
        m_initial = new QCheckBox(QString::fromUtf8("Le Scan par défaut est terminé"), readBox);
        m_initial->setObjectName(QStringLiteral("readAllInitial"));
        readLayout->addWidget(m_unknown);
        readLayout->addWidget(m_initial);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(scanBox);
        layout->addWidget(readBox);
        layout->addStretch(1);

        m_frames->setText(QString::number(m_values.m_nFrames));
        SetCheck(m_unknown, m_values.m_nReadAllUnknown);
        SetCheck(m_initial, m_values.m_nReadAllInitial);
    }

    void OnApply() override {
        const bool inRange =
            m_values.Apply(m_frames->text().toStdString(), CheckOf(m_unknown), CheckOf(m_initial));
        // An empty field means every frame; only a number typed beyond the range is shown wrong.
        m_rangeError->setVisible(!inRange && !m_frames->text().isEmpty());
        if (!inRange) {
            Beep();
            m_frames->setFocus();
        }
    }

protected:
    void changeEvent(QEvent* event) override {
        COptionsPage::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) ColourRangeError();
    }

private:
    // Red on the window; in a dark palette a lighter red, so it still reads.
    void ColourRangeError() {
        QPalette red = m_rangeError->palette();
        red.setColor(QPalette::WindowText, WarningText(QColor(200, 0, 0), palette()));
        m_rangeError->setPalette(red);
    }

    CPropListGeneral& m_values;
    QLineEdit* m_frames;
    QLabel* m_rangeError;
    QCheckBox* m_unknown;
    QCheckBox* m_initial;
};

}  // namespace

void AddOptionPage(COptionsSheet& sheet, CPropListGeneral& values) {
    sheet.AddPage(new CGeneralPage(values));
}
