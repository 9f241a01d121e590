#include "options/options_sheet.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <QtGui/QShowEvent>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "options/sheet_placement.h"
#include "settings/window_with_settings.h"

void COptionsPage::showEvent(QShowEvent* event) {
    m_bShown = true;
    QWidget::showEvent(event);
}

COptionsSheet::COptionsSheet(QWidget* parent) : QDialog(parent), m_tabs(new QTabWidget(this)) {
    setObjectName(QStringLiteral("optionsSheet"));
    setWindowTitle(QCoreApplication::translate("Options", kOptionsSheetCaption));
    setModal(true);
    m_tabs->setUsesScrollButtons(false);  // every page's tab in view
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons = buttons;
    buttons->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("Options", "OK"));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QCoreApplication::translate("Options", "Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

namespace {

// The first control of `page` that Tab would stop at.
QWidget* FirstControl(QWidget* page) {
    for (QWidget* w = page->nextInFocusChain(); w != page && page->isAncestorOf(w);
         w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) return w;
    return nullptr;
}

}  // namespace

void COptionsSheet::AddPage(COptionsPage* page) {
    m_pages.push_back(page);
    m_tabs->addTab(page, page->windowTitle());
    m_tabs->setCurrentIndex(0);
    // Tab goes from the tab row through the page's controls to OK and Cancel, as in any dialog,
    // not to the buttons first because they were made before the pages: a widget given a new
    // parent joins the end of the window's focus chain.
    m_buttons->setParent(nullptr);
    m_buttons->setParent(this);
    layout()->addWidget(m_buttons);
    m_buttons->show();
}

int COptionsSheet::PageCount() const { return int(m_pages.size()); }

COptionsPage* COptionsSheet::Page(int index) const {
    return index >= 0 && index < PageCount() ? m_pages[std::size_t(index)] : nullptr;
}

void COptionsSheet::accept() {
    for (COptionsPage* page : m_pages)
        if (page->WasShown()) page->OnApply();
    QDialog::accept();
}

void COptionsSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bPlaced) return;
    m_bPlaced = true;
    // The keyboard starts on the first page's first control.
    if (QWidget* first = m_tabs->currentWidget() ? FirstControl(m_tabs->currentWidget()) : nullptr)
        first->setFocus(Qt::TabFocusReason);
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const bool ownerShown = owner && owner->isVisible() && !owner->isMinimized();
    QScreen* screen = ownerShown ? owner->screen() : this->screen();
    if (!screen) return;
    const QRect placed =
        CentredSheetRect(frameGeometry().size(),
                         ownerShown ? std::optional<QRect>(owner->frameGeometry()) : std::nullopt,
                         screen->availableGeometry());
    move(placed.topLeft());
}
