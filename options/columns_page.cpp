/*
 * Lets the user drag column titles between an available and a used list, and within each. Mouse
 * events of both list viewports pass through eventFilter, which turns a press and a long enough
 * move into BeginDrag, further moves into DragMove and the release into DragEnd. During the drag
 * only the insert marks change, painted by a layer above the lists; the titles move in DragEnd.
 * The lists hold the arrangement until OnApply copies it to m_values.
 */
#include "options/columns_page.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

#include "options/option_pages.h"
#include "options/prop_pages.h"
#include "platform/shown_text.h"

// Draws the shown marks over the page and its lists; the mouse goes through it.
class CColumnsPage::CMarkLayer : public QWidget {
public:
    // The layer covers the lists, so it must let the mouse through or they would get no presses,
    // and must leave its background unpainted or they would be hidden.
    explicit CMarkLayer(CColumnsPage* page) : QWidget(page), m_page(page) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (const InsertMark* mark : {&m_page->m_markAvailable, &m_page->m_markUsed})
            if (mark->shown)
                DrawMark(painter, MarkGeometry(*mark, this), mark->arrow, mark->colour);
    }

private:
    CColumnsPage* m_page;
};

namespace {
constexpr int kTitleMaxCharacters = 255;

QListWidget* MakeList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(false);  // the page runs its own drag
    return list;
}
}  // namespace

CColumnsPage::CColumnsPage(CPropListColumns& values)
    : m_values(values),
      m_available(MakeList(this, "available")),
      m_used(MakeList(this, "used")),
      m_autosize(new QCheckBox(
          QCoreApplication::translate("Options", "Ajuster automatiquement la taille des colonnes"),
          this)),
      m_layer(new CMarkLayer(this)) {
    setWindowTitle(QCoreApplication::translate("Options", "Affichage des Colonnes"));
    m_autosize->setObjectName(QStringLiteral("autosize"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QCoreApplication::translate("Options", "Disponibles"), this), 0,
                      0);
    layout->addWidget(new QLabel(QCoreApplication::translate("Options", "Utilisées"), this), 0, 1);
    layout->addWidget(m_available, 1, 0);
    layout->addWidget(m_used, 1, 1);
    layout->addWidget(
        new QLabel(QCoreApplication::translate("Options", "Utiliser le Glisser/Déposer..."), this),
        2, 0, 1, 2);
    layout->addWidget(m_autosize, 3, 0, 1, 2);

    m_markAvailable.list = m_available;
    m_markUsed.list = m_used;
    SetTitles(m_used, m_values.m_used, -1);
    SetTitles(m_available, m_values.m_available, -1);
    m_autosize->setChecked(m_values.m_nAutosize != 0);
    // An item view gets its mouse events on the viewport, so the filter goes there and not on the
    // list.
    for (QListWidget* list : {m_available, m_used}) list->viewport()->installEventFilter(this);
    m_layer->raise();
}

void CColumnsPage::OnApply() {
    m_values.m_used.clear();
    // Only the used titles are cut, to 255 characters; the available ones are stored whole.
    for (const std::string& title : Titles(m_used))
        m_values.m_used.push_back(FirstCharacters(title, kTitleMaxCharacters));
    m_values.m_available = Titles(m_available);
    m_values.m_nAutosize = m_autosize->isChecked() ? 1 : 0;
}

std::vector<std::string> CColumnsPage::Titles(const QListWidget* list) {
    std::vector<std::string> titles;
    // Each item keeps the catalogue's title beside the one it shows.
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        const QVariant title = item->data(Qt::UserRole);
        titles.push_back((title.isValid() ? title.toString() : item->text()).toStdString());
    }
    return titles;
}

void CColumnsPage::SetTitles(QListWidget* list, const std::vector<std::string>& titles,
                             int selected) {
    list->clear();
    for (const std::string& title : titles) {
        auto* item = new QListWidgetItem(ShownColumnTitle(title), list);
        item->setData(Qt::UserRole, QString::fromStdString(title));
    }
    if (selected >= 0 && selected < list->count()) list->setCurrentRow(selected);
}

// Inside the viewport but on no item, the last row decides: if it ends at y 59, a point at y 59 is
// beside an item and one at y 60 is below the last. An empty list gives kBelowLast everywhere
// inside.
ListHit CColumnsPage::HitTest(const QListWidget* list, const QPoint& globalPos) {
    const QPoint at = list->viewport()->mapFromGlobal(globalPos);
    if (!list->viewport()->rect().contains(at)) return {ListHit::kOutside, -1};
    if (const QListWidgetItem* item = list->itemAt(at)) return {ListHit::kItem, list->row(item)};
    if (list->count() > 0 && at.y() <= list->visualItemRect(list->item(list->count() - 1)).bottom())
        return {ListHit::kBesideItem, -1};
    return {ListHit::kBelowLast, -1};
}

void CColumnsPage::BeginDrag(QListWidget* from) {
    m_dragFrom = from;
    from->setFocus();
    // Override cursors stack, so DragEnd has to restore once for each drag begun here.
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
}

void CColumnsPage::DragMove(const QPoint& globalPos) {
    if (!m_dragFrom) return;
    UpdateMark(m_markAvailable, globalPos);
    UpdateMark(m_markUsed, globalPos);
}

void CColumnsPage::UpdateMark(InsertMark& mark, const QPoint& globalPos) {
    if (mark.list->count() == 0) return;
    const ListHit hit = HitTest(mark.list, globalPos);
    int target = -1;
    switch (hit.kind) {
        case ListHit::kOutside:
            // EraseMark only queues the repaint, which runs after shown is 0, so the area comes
            // back without the mark. The index is kept, which is why coming back to the same place
            // still needs an update below.
            if (mark.shown) EraseMark(mark);
            mark.shown = 0;
            return;
        case ListHit::kBesideItem:
            return;
        case ListHit::kBelowLast:
            target = -1;
            break;
        case ListHit::kItem:
            target = hit.index;
            break;
    }
    mark.shown = 1;
    if (target == mark.index) {
        m_layer->update();  // it may just have come back into view
        return;
    }
    // The old index must still be in place here, since EraseMark works out the area from it.
    EraseMark(mark);
    mark.index = target;
    m_layer->update();
}

void CColumnsPage::EraseMark(InsertMark& mark) {
    for (const QRect& area : MarkAreas(MarkGeometry(mark, m_layer), mark.arrow))
        m_layer->update(area);
}

void CColumnsPage::DragEnd(const QPoint& globalPos) {
    QListWidget* from = std::exchange(m_dragFrom, nullptr);
    if (!from) return;
    QApplication::restoreOverrideCursor();
    m_available->viewport()->update();
    m_used->viewport()->update();
    QListWidget* over = nullptr;
    // This takes the whole list with its frame, while HitTest takes the viewport, so a drop on the
    // frame finds a list here and still gives kOutside below.
    for (QListWidget* list : {m_available, m_used})
        if (QRect(list->mapToGlobal(QPoint(0, 0)), list->size()).contains(globalPos)) over = list;
    // Over neither list the marks go too: nothing shows a drop that will not happen.
    for (InsertMark* mark : {&m_markAvailable, &m_markUsed}) {
        if (mark->shown) EraseMark(*mark);
        mark->shown = 0;
    }
    m_layer->update();
    if (!over) return;

    // eventFilter keeps the moves of a drag from the list, so they cannot shift the current row
    // away from the title being dragged.
    const int selected = from->currentRow();
    std::vector<std::string> source = Titles(from);
    if (over == from) {
        const std::vector<std::string> before = source;
        const int at = MoveWithinList(source, selected, HitTest(from, globalPos));
        if (source != before) SetTitles(from, source, at);  // the moved title keeps the selection
        return;
    }
    std::vector<std::string> target = Titles(over);
    const ListHit hit = HitTest(over, globalPos);
    if (MoveBetweenLists(source, selected, target, hit)) {
        // The target already holds the moved title: with 4 titles after a drop below the last, the
        // landing row is 3; a drop on item 1 lands at row 1.
        const int landed = hit.kind == ListHit::kItem ? hit.index : int(target.size()) - 1;
        SetTitles(from, source, -1);
        SetTitles(over, target, landed);
        FitColumn(from);
        FitColumn(over);
    }
}

void CColumnsPage::resizeEvent(QResizeEvent* event) {
    COptionsPage::resizeEvent(event);
    // The layer is in no layout, so it has to follow the page's size by hand.
    m_layer->setGeometry(rect());
    m_layer->raise();
}

void CColumnsPage::FitColumn(QListWidget* list) { list->doItemsLayout(); }

// The viewport that took the press keeps getting the mouse until the release, even over the other
// list, so the drag works with global positions. Presses are passed on so that the list can
// select; the moves and the left release of a drag are swallowed.
bool CColumnsPage::eventFilter(QObject* watched, QEvent* event) {
    QListWidget* list = watched == m_available->viewport() ? m_available
                        : watched == m_used->viewport()    ? m_used
                                                           : nullptr;
    if (!list) return COptionsPage::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && list->itemAt(mouse->position().toPoint())) {
                m_pressedIn = list;
                m_pressAt = mouse->globalPosition().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->globalPosition().toPoint();
            // With a start distance of 10, a move of 6 across and 4 down begins the drag, while 5
            // and 4 is too short and goes on to the list.
            if (!m_dragFrom && m_pressedIn && (mouse->buttons() & Qt::LeftButton) &&
                (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
                BeginDrag(m_pressedIn);
            if (m_dragFrom) {
                DragMove(at);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            m_pressedIn = nullptr;
            if (m_dragFrom && mouse->button() == Qt::LeftButton) {
                DragEnd(mouse->globalPosition().toPoint());
                return true;
            }
            break;
        }
        default:
            break;
    }
    return COptionsPage::eventFilter(watched, event);
}

// The page reads the values in its constructor, so they must be filled in before this call.
void AddOptionPage(COptionsSheet& sheet, CPropListColumns& values) {
    sheet.AddPage(new CColumnsPage(values));
}
