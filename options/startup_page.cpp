// "Démarrage": the folder the tree opens at start-up.
#include <QtCore/QCoreApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "options/option_pages.h"
#include "options/options_sheet.h"
#include "options/page_widgets.h"
#include "options/prop_pages.h"

namespace {

class CStartupPage : public COptionsPage {
public:
    explicit CStartupPage(CPropTree& values) : m_values(values) {
        setWindowTitle(QCoreApplication::translate("Options", "Démarrage"));
        auto* box = new QGroupBox(
            QCoreApplication::translate("Options", "Répertoire &Ouvert au démarrage "), this);
        auto* boxLayout = new QVBoxLayout(box);
        m_path = new QLineEdit(box);
        m_path->setObjectName(QStringLiteral("initDir"));
        auto* label = new QLabel(QCoreApplication::translate("Options", "Chemin actuel :"), box);
        label->setBuddy(m_path);
        m_recent =
            new QCheckBox(QCoreApplication::translate("Options", "Utiliser le plus récent"), box);
        m_recent->setObjectName(QStringLiteral("useRecent"));
        boxLayout->addWidget(label);
        boxLayout->addWidget(m_path);
        boxLayout->addWidget(m_recent, 0, Qt::AlignHCenter);
        boxLayout->addStretch(1);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(box);

        m_path->setText(QString::fromStdString(m_values.m_strInitDir));
        // setText leaves the cursor at the end, which would scroll the beginning of a long path
        // out of view.
        m_path->setCursorPosition(0);
        SetCheck(m_recent, m_values.m_nUseRecent);
        // Only an unticked box frees the path field; the half-ticked state disables it like a
        // tick. SetCheck must come first, as the state it sets is read here.
        m_path->setEnabled(m_recent->checkState() == Qt::Unchecked);
        // clicked comes from the user's action and not from SetCheck, so the line above has to set
        // the starting state itself.
        connect(m_recent, &QCheckBox::clicked, this,
                [this] { m_path->setEnabled(m_recent->checkState() == Qt::Unchecked); });
    }

    // A disabled field still yields its text, so the path is taken whatever the box says. A false
    // result brings only the beep and the focus: COptionsSheet::accept goes on to the next page
    // and closes.
    void OnApply() override {
        if (!m_values.Apply(m_path->text().toStdString(), CheckOf(m_recent))) {
            Beep();
            m_path->setFocus();
        }
    }

private:
    CPropTree& m_values;
    QLineEdit* m_path;
    QCheckBox* m_recent;
};

}  // namespace

void AddOptionPage(COptionsSheet& sheet, CPropTree& values) {
    sheet.AddPage(new CStartupPage(values));
}
