#include "filelist/window/list_columns.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <algorithm>

#include "filelist/column_catalogue.h"
#include "filelist/window/list_model.h"

namespace {

constexpr int kMinFirstColumnWidth = 200;

}  // namespace

void CListColumns::Attach(QTableView* view, std::function<void()> beforeSort,
                          std::function<void()> customize) {
    m_view = view;
    m_customize = std::move(customize);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionsMovable(true);  // on screen only: the stored order does not change
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QHeaderView::sectionClicked, view,
                     [this, beforeSort = std::move(beforeSort)](int section) {
                         if (beforeSort) beforeSort();
                         m_model.ClickColumn(section);
                         ShowSortIndicator();
                     });
    QObject::connect(header, &QWidget::customContextMenuRequested, view,
                     [this](const QPoint& at) { ShowHeaderMenu(at); });
    QObject::connect(&m_model, &QAbstractItemModel::columnsInserted, view,
                     [this] { ExtendSelectedRows(); });
}

void CListColumns::Detach() {
    CaptureWidths();
    m_view = nullptr;
}

void CListColumns::Show(const std::vector<int>& columnIds) {
    m_model.SetColumns(columnIds);
    if (!m_view) return;
    QHeaderView* header = m_view->horizontalHeader();
    // Sections the user dragged elsewhere come back to the stored order.
    for (int section = 0; section < header->count(); ++section)
        if (header->visualIndex(section) != section)
            header->moveSection(header->visualIndex(section), section);
    for (int section = 0; section < m_model.columnCount(); ++section) {
        const int width = m_catalogue.Width(m_model.ColumnIdAt(section));
        header->resizeSection(section, width > 0 ? width : kMinFirstColumnWidth);
    }
    ShowSortIndicator();
}

void CListColumns::ShowSortIndicator() {
    if (!m_view) return;
    const auto& columns = m_model.Columns();
    const auto at = std::find(columns.begin(), columns.end(), m_model.Order().columnId);
    QHeaderView* header = m_view->horizontalHeader();
    header->setSortIndicatorShown(at != columns.end());
    if (at != columns.end())
        header->setSortIndicator(int(at - columns.begin()), m_model.Order().reverse
                                                                ? Qt::DescendingOrder
                                                                : Qt::AscendingOrder);
}

void CListColumns::CaptureWidths() {
    if (!m_view) return;
    const QHeaderView* header = m_view->horizontalHeader();
    for (int section = 0; section < m_model.columnCount(); ++section)
        m_catalogue.SetWidth(m_model.ColumnIdAt(section), header->sectionSize(section));
}

void CListColumns::AutoSizeFirstColumn() {
    if (!m_view || m_model.columnCount() == 0) return;
    QHeaderView* header = m_view->horizontalHeader();
    int total = 0;
    for (int section = 0; section < m_model.columnCount(); ++section)
        total += header->sectionSize(section);
    const int width = header->sectionSize(0) + m_view->viewport()->width() - total;
    header->resizeSection(0, std::max(width, kMinFirstColumnWidth));
}

ColumnWidths CListColumns::Widths() const {
    ColumnWidths widths{};
    for (int id = 0; id < kListColumnCount; ++id) widths[size_t(id)] = m_catalogue.Width(id);
    return widths;
}

void CListColumns::SetWidths(const ColumnWidths& widths) {
    for (int id = 0; id < kListColumnCount; ++id) m_catalogue.SetWidth(id, widths[size_t(id)]);
}

void CListColumns::ShowHeaderMenu(const QPoint& at) {
    if (!m_view) return;
    QMenu menu(m_view);
    QAction* customize = menu.addAction(QStringLiteral("&Customize"));
    if (menu.exec(m_view->horizontalHeader()->mapToGlobal(at)) == customize && m_customize)
        m_customize();
}

void CListColumns::ExtendSelectedRows() {
    if (!m_view || m_model.columnCount() == 0) return;
    QItemSelectionModel* selection = m_view->selectionModel();
    QItemSelection rows;
    for (const QItemSelectionRange& range : selection->selection())
        rows.select(m_model.index(range.top(), 0),
                    m_model.index(range.bottom(), m_model.columnCount() - 1));
    if (!rows.isEmpty()) selection->select(rows, QItemSelectionModel::Select);
}
