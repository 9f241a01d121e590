#pragma once
// The file list's rows: owns the items and shows the first N of them, N being the number of
// scanned items (the ones still waiting stay behind them, hidden). Each completed scan moves its
// item to its sorted place among the shown rows. The model also decides the cell colours: the
// quality cell in its grade's colour, the other cells on alternating pale-blue rows, fitted to a
// dark palette (platform/theme_colours.h).
//
// Rows move with proper insert/move/layout signals, so a view's selection follows the files.
//
// A scan that was stopped leaves items never read: ShowUnread lists them too, behind the others,
// greyed and marked "non lu", until their scan goes on (HideUnread) or the list fills again.

#include <QtCore/QAbstractTableModel>
#include <QtGui/QIcon>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/item_compare.h"
#include "filelist/list_item.h"
#include "platform/theme_colours.h"
#include "scan/list_scan_types.h"

// The pale blue of even rows (0, 2, 4, ...), a colour value like the stored ones: 0x00BBGGRR,
// red in the low byte (red 0xEB, green 0xEB, blue 0xFF).
inline constexpr int kEvenRowColor = 0xFFEBEB;

// The colour of a graded quality cell, for a delegate that keeps it visible on a selected row;
// no value on every other cell.
inline constexpr int kGradeBandRole = Qt::UserRole + 1;

class CListModel : public QAbstractTableModel {
public:
    explicit CListModel(const CColumnCatalogue& catalogue, QObject* parent = nullptr);
    ~CListModel() override;

    // Qt's side.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Settings it draws and sorts by.
    // The shown columns, in order (ids the catalogue does not know are left out). A view hears
    // of the change as columns inserted, removed and moved, never as a reset: its selection and
    // current row survive it.
    void SetColumns(std::vector<int> columnIds);
    const std::vector<int>& Columns() const { return m_columns; }
    int ColumnIdAt(int section) const;
    void SetColors(const std::array<int, 3>& colorRefs);  // 0x00BBGGRR by grade
    void SetSortOrder(SortOrder order) { m_order = order; }
    const SortOrder& Order() const { return m_order; }
    void SetFileIcon(QIcon icon) { m_fileIcon = std::move(icon); }

    // The items, shown first. Shown() is the number of scanned rows, which the totals and the
    // exports cover; rowCount() adds the unread rows while they are listed.
    const std::vector<std::unique_ptr<LVItemData>>& Items() const { return m_items; }
    int Shown() const { return m_shown; }
    int Waiting() const { return int(m_items.size()) - m_shown; }
    std::vector<const LVItemData*> ShownItems() const;
    // The item of a row the view shows, unread rows included.
    LVItemData* ItemAt(int row) const;

    // The items not scanned yet as rows of their own, after the others, or hidden again.
    void ShowUnread();
    void HideUnread();
    bool UnreadShown() const { return m_unreadShown; }
    // The items not scanned yet, in their order.
    std::vector<const LVItemData*> UnreadItems() const;
    int IndexOf(std::uint64_t id) const;  // -1 when the list holds no such item

    // Deletes every item.
    void Clear();
    // Appends an unscanned, hidden item for each path and returns the requests for them; with a
    // `root`, each item keeps its folder from there (the sub-folder view).
    std::vector<ScanItem> AddFiles(const std::vector<std::string>& paths,
                                   const std::string& root = {});
    // A request for the given items as they are now.
    std::vector<ScanItem> RequestFor(const std::vector<const LVItemData*>& items) const;

    // A completed scan: copies the result into its item and moves the item to its place. False
    // when the item is gone (the notice is stale).
    bool ApplyScan(const ScanDone& done);
    // Several completed scans at once (the notices of a few milliseconds of a fast scan): the
    // rows end as applying them one by one would leave them, but the view hears of it in one
    // insertion and one reordering instead of a move per file. Notices of items that are gone
    // are skipped. Returns the number applied.
    int ApplyScans(std::vector<ScanDone> batch);
    // The spectrum pass's figures for an item: its cells change, and its row moves to its place
    // when the list is sorted by them. False when the item is gone (the answer is stale).
    bool ApplySpectrum(std::uint64_t id, ItemSpectrum spectrum);
    // The item of an id, or none.
    const LVItemData* Find(std::uint64_t id) const;
    // A file that is not MP3: deletes its item. False when the item is gone.
    bool RemoveItem(std::uint64_t id);

    // A header click on section: the same column flips the direction, another keeps it.
    void ClickColumn(int section);
    // Sorts every item by the current order; the selection follows the files.
    void SortAll();

private:
    // A reordering of rows the view hears of as one layout change: the persistent indexes (the
    // selection, the current row) follow the items they pointed at.
    struct Reorder {
        QModelIndexList before;
        std::vector<const LVItemData*> items;  // the item of each index in `before`
    };
    Reorder BeginReorder();
    // Where an item taken out of the rows goes back in.
    int SortedPlace(const LVItemData& item) const;
    // A shown item taken out of row k goes back to its sorted place among the shown rows.
    void PutBackShown(int k, std::unique_ptr<LVItemData> item);
    QVariant UnreadData(const LVItemData& item, int columnId, int section, int role) const;
    void EndReorder(const Reorder& reorder);

    // What a cell shows and a screen reader reads.
    QString CellText(const LVItemData& item, int columnId) const;
    // The row and grade colours for the application's palette as it is now.
    struct TintCache {
        bool valid = false;
        qint64 paletteKey = 0;
        CellColours evenRow;
        std::array<CellColours, 3> grades;
        QColor unreadText;
    };
    const TintCache& Tints() const;

    const CColumnCatalogue& m_catalogue;
    std::vector<int> m_columns;
    std::array<int, 3> m_colors{};
    mutable TintCache m_tints;
    SortOrder m_order;
    QIcon m_fileIcon;
    std::vector<std::unique_ptr<LVItemData>> m_items;
    std::unordered_map<std::uint64_t, const LVItemData*> m_byId;
    int m_shown = 0;
    bool m_unreadShown = false;
};

// The "Source" cell as the window shows it: the verdict through the translation.
QString VerdictCellText(const ItemSpectrum& spectrum);
// The spectrum verdict's reasons, one a line: the "Source" cell's tooltip.
std::string SpectrumReasonsText(const ItemSpectrum& spectrum);
// The text an unread row shows in place of its figures.
inline constexpr const char* kUnreadText = QT_TRANSLATE_NOOP("CListModel", "non lu");

// A stored 0x00BBGGRR colour as Qt's.
QColor ColorFromRef(int colorRef);
// The quality cell's word for a grade of 0, 1 or 2 in the interface's language; empty for any
// other.
QString GradeWord(int quality);
