#include "filelist/window/list_model.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "filelist/window/readable_name.h"
#include "platform/runtime/path_names.h"
#include "platform/shown_text.h"
#include "settings/list_settings.h"

namespace {

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

constexpr std::array<int, 3> kDefaultGradeColors = {kDefaultColorBad, kDefaultColorFair,
                                                    kDefaultColorGood};

}  // namespace

QString GradeWord(int quality) {
    switch (quality) {
        case 0:
            return QCoreApplication::translate("CListModel", "mauvais");
        case 1:
            return QCoreApplication::translate("CListModel", "moyen");
        case 2:
            return QCoreApplication::translate("CListModel", "bon");
        default:
            return {};
    }
}

std::string SpectrumReasonsText(const ItemSpectrum& spectrum) {
    std::string text;
    for (const std::string& reason : spectrum.reasons) text += (text.empty() ? "" : "\n") + reason;
    return text;
}

QString VerdictCellText(const ItemSpectrum& spectrum) {
    // The window's language; the exports keep the catalogue's French text.
    switch (spectrum.verdict) {
        case SpectrumVerdict::Consistent:
            return QCoreApplication::translate("CListModel", "cohérent");
        case SpectrumVerdict::LossySource:
            if (!spectrum.sourceKbps)
                return QCoreApplication::translate("CListModel", "source avec pertes probable");
            return QCoreApplication::translate("CListModel",
                                               "source avec pertes probable (~%1 kbit/s)")
                .arg(*spectrum.sourceKbps);
        case SpectrumVerdict::Inconclusive:
            break;
    }
    return QCoreApplication::translate("CListModel", "non concluant");
}

QColor ColorFromRef(int colorRef) {
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

CListModel::CListModel(const CColumnCatalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent), m_catalogue(catalogue) {}

CListModel::~CListModel() = default;

int CListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return m_unreadShown ? int(m_items.size()) : m_shown;
}

int CListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

int CListModel::ColumnIdAt(int section) const {
    return section >= 0 && section < int(m_columns.size()) ? m_columns[size_t(section)] : -1;
}

QVariant CListModel::data(const QModelIndex& index, int role) const {
    const LVItemData* item = ItemAt(index.row());
    const int columnId = ColumnIdAt(index.column());
    if (!item || columnId < 0) return {};
    if (!item->bScanned) return UnreadData(*item, columnId, index.column(), role);
    const bool gradedCell = columnId == kColumnQuality && item->texts.quality >= 0 &&
                            item->texts.quality < int(m_colors.size());
    const bool evenRow = index.row() % 2 == 0;
    switch (role) {
        case Qt::ToolTipRole:
            // Why the spectrum pass judged as it did: a file that did not decode says so here.
            if (columnId == kColumnSource && item->spectrum && !item->spectrum->reasons.empty())
                return FromUtf8(SpectrumReasonsText(*item->spectrum));
            [[fallthrough]];
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return CellText(*item, columnId);
        case Qt::AccessibleDescriptionRole:
            // What a screen reader says after the cell: which column it is, then its value.
            return ShownColumnTitle(m_catalogue.GetColumnTitle(columnId)) + QStringLiteral(" : ") +
                   CellText(*item, columnId);
        case Qt::DecorationRole:
            return index.column() == 0 && !m_fileIcon.isNull() ? QVariant(m_fileIcon) : QVariant();
        case Qt::BackgroundRole:
            if (gradedCell) return Tints().grades[size_t(item->texts.quality)].background;
            if (evenRow) return Tints().evenRow.background;
            return {};  // the style's window colour
        case Qt::ForegroundRole:
            if (gradedCell) return Tints().grades[size_t(item->texts.quality)].text;
            // Dark text also where the style's text colour is light: the pale rows stay readable.
            return evenRow ? QVariant(Tints().evenRow.text) : QVariant();
        case kGradeBandRole:
            return gradedCell ? QVariant(Tints().grades[size_t(item->texts.quality)].background)
                              : QVariant();
        default:
            return {};
    }
}

QString CListModel::CellText(const LVItemData& item, int columnId) const {
    // The name as the eye reads it; the item keeps its plain valid text for the exports and the
    // sort. The grade as a word besides its colour: the catalogue's text of the column stays
    // empty for the exports and the copied report.
    if (columnId == kColumnName) return FromUtf8(ReadableFileName(FileNameOfPath(item.strPath)));
    if (columnId == kColumnSource && item.spectrum) return VerdictCellText(*item.spectrum);
    // A file listed without a result says why in "Problèmes", or in "Codeur" while "Problèmes"
    // is not shown, as an unread row does.
    if (item.unreadable && columnId == kColumnEncoder &&
        std::find(m_columns.begin(), m_columns.end(), int(kColumnProblems)) == m_columns.end())
        return FromUtf8(item.unreadable->reason);
    if (columnId == kColumnQuality && item.texts.quality >= 0) {
        const QString word = GradeWord(item.texts.quality);
        if (!word.isEmpty()) return word;
    }
    return FromUtf8(m_catalogue.GetColumnText(columnId, item));
}

const CListModel::TintCache& CListModel::Tints() const {
    // The colours follow the application's palette; they are worked out again only when the
    // palette or the grade colours change, not for every cell painted.
    const QPalette palette = QGuiApplication::palette();
    if (m_tints.valid && m_tints.paletteKey == palette.cacheKey()) return m_tints;
    m_tints.evenRow = RowTint(ColorFromRef(kEvenRowColor), palette);
    for (size_t g = 0; g < m_colors.size(); ++g)
        m_tints.grades[g] =
            GradeTint(ColorFromRef(m_colors[g]), m_colors[g] != kDefaultGradeColors[g], palette);
    m_tints.unreadText = DimmedText(QColor(Qt::gray), palette);
    m_tints.paletteKey = palette.cacheKey();
    m_tints.valid = true;
    return m_tints;
}

QVariant CListModel::UnreadData(const LVItemData& item, int columnId, int section, int role) const {
    // The name, and "non lu" where the reason a row has no figures goes: "Problèmes" when it is
    // shown, else "Codeur".
    const bool problemsShown =
        std::find(m_columns.begin(), m_columns.end(), int(kColumnProblems)) != m_columns.end();
    const int reasonColumn = problemsShown ? kColumnProblems : kColumnEncoder;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            if (columnId == kColumnName)
                return FromUtf8(ReadableFileName(FileNameOfPath(item.strPath)));
            if (columnId == reasonColumn)
                return QCoreApplication::translate("CListModel", kUnreadText);
            if (columnId == kColumnFolder)
                return FromUtf8(m_catalogue.GetColumnText(columnId, item));
            return {};
        case Qt::DecorationRole:
            return section == 0 && !m_fileIcon.isNull() ? QVariant(m_fileIcon) : QVariant();
        case Qt::ForegroundRole:
            return Tints().unreadText;
        default:
            return {};
    }
}

QVariant CListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const int columnId = ColumnIdAt(section);
    return columnId < 0 ? QVariant()
                        : QVariant(ShownColumnTitle(m_catalogue.GetColumnTitle(columnId)));
}

void CListModel::SetColumns(std::vector<int> columnIds) {
    std::vector<int> wanted;
    for (int id : columnIds)
        if (m_catalogue.Contains(id)) wanted.push_back(id);
    const auto count = [](const std::vector<int>& ids, int id) {
        return std::count(ids.begin(), ids.end(), id);
    };
    // The columns that come join first, at the end, and those that go leave after: while any
    // column stays, a view's selection and current row keep their rows. Then the columns move
    // into their order.
    for (int id : wanted) {
        if (count(m_columns, id) >= count(wanted, id)) continue;
        const int at = int(m_columns.size());
        beginInsertColumns(QModelIndex(), at, at);
        m_columns.push_back(id);
        endInsertColumns();
    }
    for (int section = int(m_columns.size()) - 1; section >= 0; --section) {
        const int id = m_columns[size_t(section)];
        if (count(m_columns, id) <= count(wanted, id)) continue;
        beginRemoveColumns(QModelIndex(), section, section);
        m_columns.erase(m_columns.begin() + section);
        endRemoveColumns();
    }
    for (int to = 0; to < int(wanted.size()); ++to) {
        const auto from = std::find(m_columns.begin() + to, m_columns.end(), wanted[size_t(to)]);
        if (from == m_columns.begin() + to) continue;
        const int section = int(from - m_columns.begin());
        beginMoveColumns(QModelIndex(), section, section, QModelIndex(), to);
        std::rotate(m_columns.begin() + to, from, from + 1);
        endMoveColumns();
    }
}

void CListModel::SetColors(const std::array<int, 3>& colorRefs) {
    m_colors = colorRefs;
    m_tints.valid = false;
    if (m_shown > 0) emit dataChanged(index(0, 0), index(m_shown - 1, columnCount() - 1));
}

std::vector<const LVItemData*> CListModel::ShownItems() const {
    std::vector<const LVItemData*> shown;
    shown.reserve(size_t(m_shown));
    for (int i = 0; i < m_shown; ++i) shown.push_back(m_items[size_t(i)].get());
    return shown;
}

LVItemData* CListModel::ItemAt(int row) const {
    return row >= 0 && row < rowCount() ? m_items[size_t(row)].get() : nullptr;
}

void CListModel::ShowUnread() {
    if (m_unreadShown) return;
    if (Waiting() == 0) return;
    beginInsertRows(QModelIndex(), m_shown, int(m_items.size()) - 1);
    m_unreadShown = true;
    endInsertRows();
}

void CListModel::HideUnread() {
    if (!m_unreadShown) return;
    if (Waiting() == 0) {
        m_unreadShown = false;
        return;
    }
    beginRemoveRows(QModelIndex(), m_shown, int(m_items.size()) - 1);
    m_unreadShown = false;
    endRemoveRows();
}

std::vector<const LVItemData*> CListModel::UnreadItems() const {
    std::vector<const LVItemData*> unread;
    unread.reserve(size_t(Waiting()));
    for (size_t i = size_t(m_shown); i < m_items.size(); ++i) unread.push_back(m_items[i].get());
    return unread;
}

int CListModel::IndexOf(std::uint64_t id) const {
    const auto found = m_byId.find(id);
    if (found == m_byId.end()) return -1;
    // A walk over the pointers only: the items themselves stay out of the cache.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == found->second) return int(i);
    return -1;
}

void CListModel::Clear() {
    beginResetModel();
    m_items.clear();
    m_byId.clear();
    m_shown = 0;
    m_unreadShown = false;
    endResetModel();
}

std::vector<ScanItem> CListModel::AddFiles(const std::vector<std::string>& paths,
                                           const std::string& root) {
    // While the unread rows are listed, new items join them at the end as rows of their own.
    const bool listed = m_unreadShown && !paths.empty();
    if (listed) beginInsertRows(QModelIndex(), rowCount(), rowCount() + int(paths.size()) - 1);
    std::vector<const LVItemData*> added;
    added.reserve(paths.size());
    m_items.reserve(m_items.size() + paths.size());
    for (const std::string& path : paths) {
        m_items.push_back(MakeListItem(path, root));
        added.push_back(m_items.back().get());
        m_byId.emplace(m_items.back()->nId, m_items.back().get());
    }
    if (listed) endInsertRows();
    return RequestFor(added);
}

std::vector<ScanItem> CListModel::RequestFor(const std::vector<const LVItemData*>& items) const {
    std::vector<ScanItem> request;
    request.reserve(items.size());
    for (const LVItemData* item : items)
        request.push_back(ScanItem{item->nId, item->strPath, item->result, item->texts});
    return request;
}

bool CListModel::ApplyScan(const ScanDone& done) {
    const int k = IndexOf(done.nId);
    if (k < 0) return false;
    // A row that leaves the unread ones would move across them: they go first, and the scan
    // that reads them lists them as they come.
    if (k >= m_shown) HideUnread();
    const bool wasShown = k < m_shown;

    // Take the item out, give it its result, and find the first item that sorts after it.
    std::unique_ptr<LVItemData> item = std::move(m_items[size_t(k)]);
    m_items.erase(m_items.begin() + k);
    item->result = done.result;
    item->texts = done.texts;
    item->integrity = done.integrity;
    item->unreadable = done.unreadable;
    item->bScanned = true;
    if (wasShown) {
        PutBackShown(k, std::move(item));
        return true;
    }
    // Scanned items sort before unscanned ones, so the place is among the shown rows or right
    // behind them.
    const int place = std::min(SortedPlace(*item), m_shown);
    beginInsertRows(QModelIndex(), place, place);
    m_items.insert(m_items.begin() + place, std::move(item));
    ++m_shown;
    endInsertRows();
    if (place + 1 < m_shown)
        emit dataChanged(index(place + 1, 0), index(m_shown - 1, std::max(0, columnCount() - 1)));
    return true;
}

bool CListModel::ApplySpectrum(std::uint64_t id, ItemSpectrum spectrum) {
    const int k = IndexOf(id);
    if (k < 0) return false;
    const bool sortedBySpectrum =
        m_order.columnId == kColumnCutoff || m_order.columnId == kColumnSource;
    if (k >= m_shown || !sortedBySpectrum) {
        // Its place stays: a move by an unrelated column would shuffle rows that compare equal.
        m_items[size_t(k)]->spectrum = std::move(spectrum);
        if (k < m_shown) emit dataChanged(index(k, 0), index(k, std::max(0, columnCount() - 1)));
        return true;
    }
    std::unique_ptr<LVItemData> item = std::move(m_items[size_t(k)]);
    m_items.erase(m_items.begin() + k);
    item->spectrum = std::move(spectrum);
    PutBackShown(k, std::move(item));
    return true;
}

int CListModel::SortedPlace(const LVItemData& item) const {
    // The others stay in order (scanned ones sorted, unscanned ones behind them), so the first
    // that sorts after the item is found by halving rather than by a walk over every row.
    const auto after = std::partition_point(
        m_items.begin(), m_items.end(), [&](const std::unique_ptr<LVItemData>& other) {
            return Compare(m_catalogue, m_order, item, *other) != -1;
        });
    return int(after - m_items.begin());
}

void CListModel::PutBackShown(int k, std::unique_ptr<LVItemData> item) {
    const int place = std::min(SortedPlace(*item), m_shown - 1);
    if (place == k) {
        m_items.insert(m_items.begin() + place, std::move(item));
        emit dataChanged(index(k, 0), index(k, std::max(0, columnCount() - 1)));
        return;
    }
    beginMoveRows(QModelIndex(), k, k, QModelIndex(), place > k ? place + 1 : place);
    m_items.insert(m_items.begin() + place, std::move(item));
    endMoveRows();
    // Rows between the old and new place changed parity: their colours too.
    const int first = std::min(k, place), last = std::max(k, place);
    emit dataChanged(index(first, 0), index(last, std::max(0, columnCount() - 1)));
}

const LVItemData* CListModel::Find(std::uint64_t id) const {
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

int CListModel::ApplyScans(std::vector<ScanDone> batch) {
    // A few notices cost less one by one than the reordering of every row below.
    constexpr size_t kSmallBatch = 4;
    if (batch.size() <= kSmallBatch) {
        int applied = 0;
        for (const ScanDone& done : batch) applied += ApplyScan(done) ? 1 : 0;
        return applied;
    }

    // The last notice of each item counts, and its rank among the others decides the order of
    // items with equal keys, as it would one by one.
    std::unordered_map<const LVItemData*, size_t> rank;
    std::vector<const LVItemData*> touched;
    for (const ScanDone& done : batch) {
        const LVItemData* item = Find(done.nId);
        if (!item) continue;
        if (rank.count(item)) touched.erase(std::find(touched.begin(), touched.end(), item));
        rank[item] = touched.size();
        touched.push_back(item);
    }
    for (size_t r = 0; r < touched.size(); ++r) rank[touched[r]] = r;
    if (touched.empty()) return 0;
    if (std::any_of(touched.begin(), touched.end(),
                    [](const LVItemData* item) { return !item->bScanned; }))
        HideUnread();
    int newly = 0, applied = 0;
    for (const ScanDone& done : batch) {
        auto* item = const_cast<LVItemData*>(Find(done.nId));
        if (!item) continue;
        ++applied;
        if (!item->bScanned) ++newly;
        item->result = done.result;
        item->texts = done.texts;
        item->integrity = done.integrity;
        item->unreadable = done.unreadable;
        item->bScanned = true;
    }

    // The new rows first join the shown ones at their end (the hidden ones keep their order)...
    if (newly > 0) {
        beginInsertRows(QModelIndex(), m_shown, m_shown + newly - 1);
        std::stable_partition(
            m_items.begin() + m_shown, m_items.end(),
            [&](const std::unique_ptr<LVItemData>& p) { return rank.count(p.get()) != 0; });
        m_shown += newly;
        endInsertRows();
    }

    // ...then one reordering puts every touched row in its place among the others, which stay
    // sorted: each goes in front of the first other row that sorts after it.
    const Reorder reorder = BeginReorder();

    std::vector<std::unique_ptr<LVItemData>> others, moved;
    others.reserve(size_t(m_shown));
    moved.reserve(touched.size());
    for (int row = 0; row < m_shown; ++row) {
        auto& p = m_items[size_t(row)];
        (rank.count(p.get()) ? moved : others).push_back(std::move(p));
    }
    const auto sortsBefore = [&](const LVItemData& a, const LVItemData& b) {
        return Compare(m_catalogue, m_order, a, b) == -1;
    };
    std::sort(moved.begin(), moved.end(), [&](const auto& a, const auto& b) {
        if (sortsBefore(*a, *b)) return true;
        if (sortsBefore(*b, *a)) return false;
        return rank.at(a.get()) < rank.at(b.get());
    });
    size_t out = 0, from = 0;
    for (auto& item : moved) {
        const auto after = std::partition_point(
            others.begin() + std::ptrdiff_t(from), others.end(),
            [&](const std::unique_ptr<LVItemData>& other) { return !sortsBefore(*item, *other); });
        const size_t upTo = size_t(after - others.begin());
        for (; from < upTo; ++from) m_items[out++] = std::move(others[from]);
        m_items[out++] = std::move(item);
    }
    for (; from < others.size(); ++from) m_items[out++] = std::move(others[from]);

    EndReorder(reorder);
    return applied;
}

bool CListModel::RemoveItem(std::uint64_t id) {
    const int k = IndexOf(id);
    if (k < 0) return false;
    m_byId.erase(id);
    if (k < rowCount()) {
        beginRemoveRows(QModelIndex(), k, k);
        m_items.erase(m_items.begin() + k);
        if (k < m_shown) --m_shown;
        endRemoveRows();
    } else {
        m_items.erase(m_items.begin() + k);
    }
    return true;
}

void CListModel::ClickColumn(int section) {
    const int columnId = ColumnIdAt(section);
    if (columnId < 0) return;
    if (columnId == m_order.columnId)
        m_order.reverse = !m_order.reverse;
    else
        m_order.columnId = columnId;
    SortAll();
}

void CListModel::SortAll() {
    const Reorder reorder = BeginReorder();
    SortItems(m_catalogue, m_order, m_items.begin(), m_items.end());
    EndReorder(reorder);
}

CListModel::Reorder CListModel::BeginReorder() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    Reorder reorder{persistentIndexList(), {}};
    reorder.items.reserve(size_t(reorder.before.size()));
    for (const QModelIndex& i : reorder.before)
        reorder.items.push_back(m_items[size_t(i.row())].get());
    return reorder;
}

void CListModel::EndReorder(const Reorder& reorder) {
    // Only the items that indexes point at are looked for, and the walk ends once all are found.
    std::unordered_map<const LVItemData*, int> rowOf;
    const std::unordered_set<const LVItemData*> wanted(reorder.items.begin(), reorder.items.end());
    for (size_t row = 0; row < m_items.size() && rowOf.size() < wanted.size(); ++row)
        if (wanted.count(m_items[row].get())) rowOf.emplace(m_items[row].get(), int(row));
    QModelIndexList after;
    after.reserve(reorder.before.size());
    for (qsizetype n = 0; n < reorder.before.size(); ++n)
        after.push_back(index(rowOf.at(reorder.items[size_t(n)]), reorder.before[n].column()));
    changePersistentIndexList(reorder.before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
