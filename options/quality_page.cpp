// "Qualité": the grade colours and the mono rule.
#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <utility>

#include "options/option_pages.h"
#include "options/options_sheet.h"
#include "options/page_widgets.h"
#include "options/prop_pages.h"
#include "platform/platform_services.h"

// Red sits in the lowest byte, so 0x000080FF gives red 255, green 128, blue 0. The top byte is
// ignored.
QColor QColorFromColorRef(int colorRef) {
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

// The inverse, without alpha: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023, which is
// 0x000080FF.
int ColorRefFromQColor(const QColor& color) {
    return (color.red() & 0xFF) | (color.green() & 0xFF) << 8 | (color.blue() & 0xFF) << 16;
}

namespace {

// A button that is nothing but its colour.
class CColorButton : public QPushButton {
public:
    CColorButton(int& colorRef, QWidget* parent) : QPushButton(parent), m_colorRef(colorRef) {
        // Push buttons in a dialog are auto-default, and Enter on this one would then open the
        // colour chooser instead of pressing OK.
        setAutoDefault(false);
        setFixedSize(33, 23);
        connect(this, &QPushButton::clicked, this, [this] {
            QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : window();
            QColor chosen;
            if (PlatformServices().ChooseColor(QColorFromColorRef(m_colorRef), owner, chosen)) {
                // The choice goes through the reference into the page's values at once; a
                // dismissed chooser leaves the field alone. The repaint reads the same field.
                m_colorRef = ColorRefFromQColor(chosen);
                update();
            }
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor color = QColorFromColorRef(m_colorRef);
        painter.fillRect(rect(), color);
        // Nothing but the colour, except a dotted frame while the keyboard is on the button: a
        // user moving through the page with Tab must see where Space will act.
        if (hasFocus() && focusPolicy() != Qt::NoFocus) {
            // Lightness runs from 0 to 255: on white the frame is black, on a middle grey of 128
            // it is white.
            painter.setPen(QPen(color.lightness() > 128 ? Qt::black : Qt::white, 1, Qt::DotLine));
            // drawRect reaches one pixel past its width and height, hence -3 against 2: on the 33
            // by 23 button the frame covers columns 2 to 30 and rows 2 to 20, two pixels in from
            // every edge.
            painter.drawRect(rect().adjusted(2, 2, -3, -3));
        }
    }

private:
    int& m_colorRef;
};

// Holds a reference to the values, which must therefore outlive the page.
class CQualityPage : public COptionsPage {
public:
    explicit CQualityPage(CPropListQuality& values) : m_values(values) {
        setWindowTitle(QCoreApplication::translate("Options", "Qualité"));
        auto* colours =
            new QGroupBox(QCoreApplication::translate("Options", "&Code des Couleurs "), this);
        auto* grid = new QGridLayout(colours);
        const std::pair<QString, int*> rows[] = {
            {QCoreApplication::translate("Options", "Bon :"), &m_values.m_crGood},
            {QCoreApplication::translate("Options", "Satisfaisant :"), &m_values.m_crNotBad},
            {QCoreApplication::translate("Options", "Médiocre :"), &m_values.m_crBad}};
        const char* names[] = {"colorGood", "colorNotBad", "colorBad"};
        int row = 0;
        // The buttons bind to the fields in m_values, not to this local array, so their references
        // stay valid after the constructor. The object names follow the order of the rows.
        for (const auto& [text, field] : rows) {
            auto* button = new CColorButton(*field, colours);
            button->setObjectName(QString::fromLatin1(names[row]));
            grid->addWidget(new QLabel(text, colours), row, 0);
            grid->addWidget(button, row, 1);
            ++row;
        }
        grid->setColumnStretch(2, 1);

        auto* mono =
            new QGroupBox(QCoreApplication::translate("Options", "&Fichiers en Mono "), this);
        auto* monoLayout = new QVBoxLayout(mono);
        m_mono = new QCheckBox(
            QCoreApplication::translate("Options", "Doubler la qualité par bitrate"), mono);
        m_mono->setObjectName(QStringLiteral("monoQuality"));
        monoLayout->addWidget(m_mono);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(colours);
        layout->addWidget(mono);
        layout->addStretch(1);
        SetCheck(m_mono, m_values.m_nMonoQuality);
    }

    // Only the check box is left to read here, the colours being already written by their buttons.
    void OnApply() override { m_values.Apply(CheckOf(m_mono)); }

private:
    CPropListQuality& m_values;
    QCheckBox* m_mono;
};

}  // namespace

// The tab widget becomes the page's parent and deletes it.
void AddOptionPage(COptionsSheet& sheet, CPropListQuality& values) {
    sheet.AddPage(new CQualityPage(values));
}
