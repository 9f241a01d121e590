/*
 * Ties the table's header to the list model and the column catalogue: a click sorts, a context
 * menu chooses columns, and widths travel between screen and catalogue. Attach wires a view, Show
 * lays out a set of columns, and CaptureWidths reads the sizes back, the last time in Detach.
 * AutoSizeFirstColumn fits the first column to the room and lends any surplus to the last one;
 * that loan, kept in m_stretchedId and m_stretch, is taken off again before widths are stored or
 * columns change. A null m_view marks the detached state.
 */
#include "filelist/window/list_columns.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <algorithm>

#include "filelist/column_catalogue.h"
#include "filelist/window/list_model.h"
#include "platform/shown_text.h"

namespace {

// Also the fallback for any column whose stored width is not positive.
constexpr int kMinFirstColumnWidth = 200;

// Runs `onResize` when the watched widget changes size.
class CResizeWatch : public QObject {
public:
    // The watched widget is the parent, so the watch is destroyed with it.
    CResizeWatch(QWidget* watched, std::function<void()> onResize)
        : QObject(watched), m_onResize(std::move(onResize)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) m_onResize();
        // The event is passed on, so the widget still handles its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

}  // namespace

void CListColumns::Attach(QTableView* view, std::function<void()> beforeSort,
                          std::function<void(std::vector<int>)> choose,
                          std::function<void()> customize) {
    m_view = view;
    m_choose = std::move(choose);
    m_customize = std::move(customize);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionsMovable(true);  // on screen only: the stored order does not change
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view is the context of these connections, so they end when it is destroyed; until then
    // they use this object, which must still exist.
    QObject::connect(header, &QHeaderView::sectionClicked, view,
                     [this, beforeSort = std::move(beforeSort)](int section) {
                         if (beforeSort) beforeSort();
                         m_model.ClickColumn(section);
                         // Comes after the click, because the indicator is read from the model's
                         // new order.
                         ShowSortIndicator();
                     });
    QObject::connect(header, &QWidget::customContextMenuRequested, view,
                     [this](const QPoint& at) { ShowHeaderMenu(at); });
    QObject::connect(&m_model, &QAbstractItemModel::columnsInserted, view,
                     [this] { ExtendSelectedRows(); });
    // An automatic width follows the list: after a maximise and a restore it fits again.
    new CResizeWatch(view->viewport(), [this] {
        // Refits only while the first column still has the width last given automatically. If that
        // was 420 and the user dragged it to 300, a resize leaves it alone.
        if (m_view && m_autoWidth >= 0 && m_model.columnCount() > 0 &&
            m_view->horizontalHeader()->sectionSize(0) == m_autoWidth)
            AutoSizeFirstColumn();
    });
}

void CListColumns::Detach() {
    // Must precede the reset: without a view there are no widths to read.
    CaptureWidths();
    m_view = nullptr;
}

void CListColumns::Show(const std::vector<int>& columnIds) {
    // Done before SetColumns, since the stretched column is looked up among the columns still on
    // screen.
    DropStretch();
    // No automatic width is in force until AutoSizeFirstColumn runs again.
    m_autoWidth = -1;
    m_model.SetColumns(columnIds);
    if (!m_view) return;
    // The loop below works from left to right: each pass settles one position, and later moves
    // stay to the right of it.
    QHeaderView* header = m_view->horizontalHeader();
    // Sections the user dragged elsewhere come back to the stored order.
    for (int section = 0; section < header->count(); ++section)
        if (header->visualIndex(section) != section)
            header->moveSection(header->visualIndex(section), section);
    ShowSortIndicator();  // a title's room counts the indicator's
    for (int section = 0; section < m_model.columnCount(); ++section) {
        const int width = m_catalogue.Width(m_model.ColumnIdAt(section));
        // While titles are being fitted, a stored width of 90 under a title needing 110 becomes
        // 110.
        const int title = m_fitTitles ? header->sectionSizeHint(section) : 0;
        header->resizeSection(section, std::max(width > 0 ? width : kMinFirstColumnWidth, title));
    }
    m_fitTitles = false;  // from now on the widths on screen are the user's
    ShowSortIndicator();
}

void CListColumns::ShowSortIndicator() {
    if (!m_view) return;
    const auto& columns = m_model.Columns();
    const auto at = std::find(columns.begin(), columns.end(), m_model.Order().columnId);
    QHeaderView* header = m_view->horizontalHeader();
    // When the list is sorted by a column that is not shown, no header carries the arrow.
    header->setSortIndicatorShown(at != columns.end());
    if (at != columns.end())
        header->setSortIndicator(int(at - columns.begin()), m_model.Order().reverse
                                                                ? Qt::DescendingOrder
                                                                : Qt::AscendingOrder);
}

void CListColumns::CaptureWidths() {
    if (!m_view) return;
    const QHeaderView* header = m_view->horizontalHeader();
    for (int section = 0; section < m_model.columnCount(); ++section) {
        const int id = m_model.ColumnIdAt(section);
        int width = header->sectionSize(section);
        // A last column of 300 with a loan of 120 is stored as 180. If the user shrank it to the
        // loan or below, its size is stored as it is.
        if (id == m_stretchedId && width > m_stretch) width -= m_stretch;
        m_catalogue.SetWidth(id, width);
    }
}

void CListColumns::AutoSizeFirstColumn() {
    if (!m_view || m_model.columnCount() == 0) return;
    // An earlier loan would otherwise be measured as the last column's own width and build up with
    // each resize.
    DropStretch();
    QHeaderView* header = m_view->horizontalHeader();
    int total = 0;
    for (int section = 0; section < m_model.columnCount(); ++section)
        total += header->sectionSize(section);
    const int room = m_view->viewport()->width();
    // With a room of 1000 and columns of 200, 100 and 100, wanted is 800. The first column is held
    // to half, 500, and the remaining 300 go to the last, so the three fill the room exactly.
    const int wanted = header->sectionSize(0) + room - total;
    // The minimum holds even where half of a narrow list is less.
    const int width = std::max(std::min(wanted, room / 2), kMinFirstColumnWidth);
    header->resizeSection(0, width);
    m_autoWidth = width;
    // The last column as seen on screen, which dragging can change. When that is the first column
    // itself, there is none to lend to.
    const int last = header->logicalIndex(header->count() - 1);
    if (wanted > width && last > 0) {
        m_stretchedId = m_model.ColumnIdAt(last);
        m_stretch = wanted - width;
        header->resizeSection(last, header->sectionSize(last) + m_stretch);
    }
}

void CListColumns::DropStretch() {
    if (m_stretchedId < 0) return;
    if (m_view) {
        const auto& columns = m_model.Columns();
        const auto at = std::find(columns.begin(), columns.end(), m_stretchedId);
        QHeaderView* header = m_view->horizontalHeader();
        if (at != columns.end()) {
            const int section = int(at - columns.begin());
            header->resizeSection(section, std::max(header->sectionSize(section) - m_stretch, 1));
        }
    }
    // Cleared even without a view or when the column is gone, so that an old loan is never
    // subtracted from a later width.
    m_stretchedId = -1;
    m_stretch = 0;
}

// Reads the catalogue, not the screen: sizes the user has just dragged appear here only after
// CaptureWidths.
ColumnWidths CListColumns::Widths() const {
    ColumnWidths widths{};
    for (int id = 0; id < kListColumnCount; ++id) widths[size_t(id)] = m_catalogue.Width(id);
    return widths;
}

// Changes the catalogue alone; the header takes these widths at the next Show.
void CListColumns::SetWidths(const ColumnWidths& widths) {
    for (int id = 0; id < kListColumnCount; ++id) m_catalogue.SetWidth(id, widths[size_t(id)]);
}

void CListColumns::ShowHeaderMenu(const QPoint& at) {
    if (!m_view) return;
    QMenu menu(m_view);
    const std::vector<int> shown = m_model.Columns();
    std::vector<std::pair<QAction*, int>> checks;
    for (int id : m_catalogue.Order()) {
        QAction* check = menu.addAction(ShownColumnTitle(m_catalogue.GetColumnTitle(id)));
        check->setCheckable(true);
        const bool isShown = std::find(shown.begin(), shown.end(), id) != shown.end();
        check->setChecked(isShown);
        // The list keeps at least one column: its header is where this menu opens.
        check->setEnabled(!(isShown && shown.size() == 1));
        checks.emplace_back(check, id);
    }
    menu.addSeparator();
    QAction* customize = menu.addAction(QCoreApplication::translate("FileList", "&Customize"));
    // Dismissing the menu returns null, which matches no entry, so nothing changes.
    QAction* chosen = menu.exec(m_view->horizontalHeader()->mapToGlobal(at));
    if (chosen == customize) {
        if (m_customize) m_customize();
        return;
    }
    for (const auto& [check, id] : checks) {
        if (check != chosen) continue;
        // A column shown again joins at the end; the others keep their stored order.
        std::vector<int> columns = m_model.Columns();
        // With columns 0, 2 and 5 shown, choosing 2 leaves 0 and 5, while choosing 7 gives 0, 2,
        // 5, 7.
        const auto place = std::find(columns.begin(), columns.end(), id);
        if (place != columns.end())
            columns.erase(place);
        else
            columns.push_back(id);
        // The whole new set goes to the callback; nothing is laid out here.
        if (!columns.empty() && m_choose) m_choose(std::move(columns));
    }
}

// A selection made before columns were inserted does not cover the new ones. Each range is widened
// to the full row: rows 3 to 5 over three columns become rows 3 to 5 over four.
void CListColumns::ExtendSelectedRows() {
    if (!m_view || m_model.columnCount() == 0) return;
    QItemSelectionModel* selection = m_view->selectionModel();
    QItemSelection rows;
    for (const QItemSelectionRange& range : selection->selection())
        rows.select(m_model.index(range.top(), 0),
                    m_model.index(range.bottom(), m_model.columnCount() - 1));
    // Select adds to the selection without clearing it, so the selected rows stay the same.
    if (!rows.isEmpty()) selection->select(rows, QItemSelectionModel::Select);
}
