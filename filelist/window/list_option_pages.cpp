// The list's four pages of the options sheet: filled from its settings when the sheet opens,
// taken back on OK.
#include <QtCore/QCoreApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <functional>

#include "filelist/window/cache_status.h"
#include "filelist/window/list_status.h"
#include "filelist/window/tavlero_list.h"
#include "options/option_pages.h"
#include "options/options_sheet.h"
#include "options/prop_pages.h"
#include "settings/interface_language.h"

namespace {

// "Vider le cache" under the scan settings of the general page: asks first, then says what
// went. Not a value of the sheet: it acts at once, OK or Cancel alike.
void AddClearCacheButton(QWidget* page, std::function<CScanCache::Cleared()> clear) {
    // A page that is missing, or laid out with something other than a box layout, gets no button.
    auto* layout = page ? qobject_cast<QBoxLayout*>(page->layout()) : nullptr;
    if (!layout) return;
    const QString title = QCoreApplication::translate("CTavleroList", "Vider le cache");
    auto* button =
        new QPushButton(QCoreApplication::translate("CTavleroList", "&Vider le cache"), page);
    button->setObjectName(QStringLiteral("clearCache"));
    // Reached by its letter, not in the tab order: Tab still goes from the page's last choice
    // to OK.
    button->setFocusPolicy(Qt::ClickFocus);
    // The page is the connection's context, so the handler goes away with it and cannot open a box
    // over a destroyed page. The lambda keeps its own copies of the title and of the clear
    // function.
    QObject::connect(button, &QPushButton::clicked, page, [page, title, clear] {
        if (QMessageBox::question(page, title, QString::fromStdString(ClearCacheQuestion())) !=
            QMessageBox::Yes)
            return;
        // clear() runs here, as the argument, so the cache is already emptied when the box opens
        // with its result.
        QMessageBox::information(page, title, QString::fromStdString(CacheClearedText(clear())));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    // Before the stretch that keeps the page's boxes at the top.
    layout->insertLayout(std::max(0, layout->count() - 1), row);
}

}  // namespace

// Carries the values between the settings and the sheet: InitOptionPages fills it, AddOptionPages
// puts its pages in the sheet, ApplyOptionPages reads it back.
struct CListOptionPages {
    CPropListGeneral general;
    CPropListQuality quality;
    CPropListColumns columns;
    CPropListFiletypes filetypes;
};

void CTavleroList::InitOptionPages(int* changed) {
    // Made at the first opening and kept, so every value has to be set again below or the sheet
    // would show what the last opening left.
    if (!m_optionPages) m_optionPages = std::make_shared<CListOptionPages>();
    CListOptionPages& pages = *m_optionPages;

    pages.general.m_nFrames = m_settings.frameres;
    pages.general.m_nReadAllUnknown = m_settings.readAllUnknown;
    pages.general.m_nReadAllInitial = m_settings.readAllInitial;
    // Travels as a plain number on the page; ApplyOptionPages turns it back through
    // InterfaceLanguageFromStored.
    pages.general.m_nInterfaceLanguage = static_cast<int>(ChosenInterfaceLanguage());
    pages.general.m_pChanged = changed;

    // The index is the grade, 0 to 2; ApplyOptionPages must rebuild the array in this same order.
    pages.quality.m_crBad = m_settings.colors[0];
    pages.quality.m_crNotBad = m_settings.colors[1];
    pages.quality.m_crGood = m_settings.colors[2];
    pages.quality.m_nMonoQuality = m_settings.monoQuality;
    pages.quality.m_pChanged = changed;

    // The pages outlive one opening and the loops only append: without clearing, each column would
    // be offered again every time.
    pages.columns.m_used.clear();
    pages.columns.m_available.clear();
    for (int id : m_settings.columns)
        if (m_catalogue.Contains(id))
            pages.columns.m_used.push_back(m_catalogue.GetColumnTitle(id));
    // What is left of the catalogue, in its own order. With a catalogue order of 1, 2, 3, 4 and
    // settings holding 3, 1, the used titles are those of 3, 1 and the available ones those of 2,
    // 4.
    for (int id : m_catalogue.Order())
        if (std::find(m_settings.columns.begin(), m_settings.columns.end(), id) ==
            m_settings.columns.end())
            pages.columns.m_available.push_back(m_catalogue.GetColumnTitle(id));
    pages.columns.m_nAutosize = m_settings.autosize;
    pages.columns.m_pChanged = changed;

    pages.filetypes.m_strFiletypes = m_settings.fileTypes;
    pages.filetypes.m_nListUnreadable = m_settings.listUnreadable;
    pages.filetypes.m_pChanged = changed;
}

void CTavleroList::AddOptionPages(COptionsSheet& sheet) {
    if (!m_optionPages) return;
    AddOptionPage(sheet, m_optionPages->general);
    // Takes the last page, which is the general one only until the next AddOptionPage call.
    // Without a scan cache there is nothing to clear and no button.
    if (m_thread.ScanCache() && sheet.PageCount() > 0)
        AddClearCacheButton(sheet.Page(sheet.PageCount() - 1), [this] { return ClearScanCache(); });
    AddOptionPage(sheet, m_optionPages->quality);
    AddOptionPage(sheet, m_optionPages->columns);
    AddOptionPage(sheet, m_optionPages->filetypes);
}

void CTavleroList::ApplyOptionPages(int changed) {
    if (!m_optionPages) return;
    const CListOptionPages& pages = *m_optionPages;

    m_settings.frameres = pages.general.m_nFrames;
    m_settings.readAllUnknown = pages.general.m_nReadAllUnknown;
    m_settings.readAllInitial = pages.general.m_nReadAllInitial;
    SetChosenInterfaceLanguage(InterfaceLanguageFromStored(pages.general.m_nInterfaceLanguage));
    m_settings.colors = {pages.quality.m_crBad, pages.quality.m_crNotBad, pages.quality.m_crGood};
    m_settings.monoQuality = pages.quality.m_nMonoQuality;
    std::vector<int> columns;
    // The page knows columns by title, so each goes back to its id; a title without one (negative)
    // is dropped. The ids go to ShowColumns below.
    for (const std::string& title : pages.columns.m_used)
        if (const int id = m_catalogue.ColumnIdFromTitle(title); id >= 0) columns.push_back(id);
    m_settings.autosize = pages.columns.m_nAutosize;
    m_settings.fileTypes = pages.filetypes.m_strFiletypes;
    m_settings.listUnreadable = pages.filetypes.m_nListUnreadable;

    // The model and the scan thread get the new values before the folder is filled again below, so
    // a refill works with them.
    m_model->SetColors(m_settings.colors);
    m_thread.SetMonoQuality(m_settings.monoQuality);
    m_thread.SetReadAllUnknown(m_settings.readAllUnknown);
    ShowColumns(std::move(columns));

    // Only the value 1 reads the folder again. In that case the first column is not resized here,
    // even when no folder is current.
    if (changed == 1) {
        if (const auto folder = m_session.CurrentFolder()) FillFolder(*folder);
    } else if (m_settings.autosize) {
        m_columns.AutoSizeFirstColumn();
    }
    if (m_hWnd) PostStatus(1, FrameLimitText(m_settings.frameres));
}
