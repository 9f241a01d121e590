// "Types de Fichiers lus": the extensions the list shows.
#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "options/option_pages.h"
#include "options/option_values.h"
#include "options/options_sheet.h"
#include "options/prop_pages.h"

namespace {

// Works on a copy: the constructor fills the widgets from m_values, the two buttons change only
// the list widget, and nothing reaches m_values before OnApply.
class CFiletypesPage : public COptionsPage {
public:
    explicit CFiletypesPage(CPropListFiletypes& values) : m_values(values) {
        setWindowTitle(QCoreApplication::translate("Options", "Types de Fichiers lus"));
        m_list = new QListWidget(this);
        m_list->setObjectName(QStringLiteral("extensions"));
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(QStringLiteral("newExtension"));
        auto* add = new QPushButton(QCoreApplication::translate("Options", "Ajouter"), this);
        add->setObjectName(QStringLiteral("add"));
        // In a QDialog push buttons are auto-default, so without this Enter in the text field
        // could press one of them.
        add->setAutoDefault(false);
        auto* remove = new QPushButton(QCoreApplication::translate("Options", "Retirer"), this);
        remove->setObjectName(QStringLiteral("remove"));
        remove->setAutoDefault(false);

        auto* layout = new QGridLayout(this);
        layout->addWidget(
            new QLabel(QCoreApplication::translate("Options", "Extensions prises en compte :"),
                       this),
            0, 1);
        // Spans rows 1 to 3 while the buttons take rows 1 and 2; row 3 gets the stretch, so the
        // buttons stay at the top beside a growing list.
        layout->addWidget(m_list, 1, 1, 3, 1);
        layout->addWidget(add, 1, 0);
        layout->addWidget(remove, 2, 0);
        auto* editLabel =
            new QLabel(QCoreApplication::translate("Options", "Nouvelles extensions :"), this);
        editLabel->setBuddy(m_edit);
        layout->addWidget(editLabel, 4, 0);
        layout->addWidget(m_edit, 4, 1);
        layout->setRowStretch(3, 1);
        m_listUnreadable = new QCheckBox(
            QCoreApplication::translate("CFiletypesPage", "Lister aussi les fichiers illisibles"),
            this);
        m_listUnreadable->setObjectName(QStringLiteral("listUnreadable"));
        // Any non-zero stored value ticks the box; OnApply writes back exactly 1 or 0.
        m_listUnreadable->setChecked(m_values.m_nListUnreadable != 0);
        layout->addWidget(m_listUnreadable, 5, 0, 1, 2);

        for (const std::string& entry : m_values.Entries())
            m_list->addItem(QString::fromStdString(entry));
        connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
        connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    }

    // Rows are read top to bottom, so the order shown is the order handed over. Text still in the
    // edit field is not part of it.
    void OnApply() override {
        std::vector<std::string> entries;
        for (int row = 0; row < m_list->count(); ++row)
            entries.push_back(m_list->item(row)->text().toStdString());
        m_values.Apply(entries);
        m_values.ApplyListUnreadable(m_listUnreadable->isChecked() ? 1 : 0);
    }

private:
    // The text is cut before NewExtensionEntry puts a missing dot in front, so an entry can be one
    // character longer than kExtensionMaxCharacters. "ogg" becomes ".ogg"; empty text adds no row,
    // and a repeated entry gets another row.
    void OnAdd() {
        const std::string typed =
            FirstCharacters(m_edit->text().toStdString(), kExtensionMaxCharacters);
        if (const std::optional<std::string> entry = NewExtensionEntry(typed))
            m_list->addItem(QString::fromStdString(*entry));
    }

    void OnRemove() {
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        // Deleting a QListWidgetItem also takes it out of its list. Single selection means there
        // is at most one to remove.
        if (!selected.isEmpty()) delete selected.front();
    }

    // Held by reference, so the value object must outlive the page.
    CPropListFiletypes& m_values;
    QListWidget* m_list;
    QLineEdit* m_edit;
    QCheckBox* m_listUnreadable;
};

}  // namespace

void AddOptionPage(COptionsSheet& sheet, CPropListFiletypes& values) {
    sheet.AddPage(new CFiletypesPage(values));
}
