// The list's side of its file operations: what the file-operations object asks of it (the
// selection, the shown folder, the refresh after an operation) and the in-place rename editor.
// Each operation that changes the folder leaves the refill to the folder watch, or asks it to
// look again half a second later.

#include <sys/stat.h>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <algorithm>

#include "filelist/window/readable_name.h"
#include "filelist/window/tavlero_list.h"
#include "platform/file_name_text.h"
#include "platform/runtime/path_names.h"
#include "platform/window_widget.h"

namespace {

constexpr int kRefreshDelayMs = 500;

QString DisplayText(const std::string& bytes) { return QString::fromStdString(bytes); }

// The name as the row shows it: the field starts from what the user reads there.
std::string ShownName(const LVItemData& item) {
    return ReadableFileName(FileNameOfPath(item.strPath));
}

}  // namespace

QWidget* CTavleroList::FileOpsWidget() const { return m_hWnd; }

std::optional<std::string> CTavleroList::ShownFolder() const { return CurrentFolder(); }

bool CTavleroList::ShowsFileType(const std::string& path) const { return FileTypeAccepted(path); }

void CTavleroList::AfterDrop() { RefreshSoon(); }

void CTavleroList::RefreshSoon() {
    if (!m_hWnd) return;
    // A drag's drop target may finish its move only after the drag returned: look again then.
    QTimer::singleShot(kRefreshDelayMs, m_hWnd, [this] {
        if (Dropped())
            DropGoneFiles();
        else
            CheckFolder();
    });
}

void CTavleroList::AfterOperation() {
    if (Dropped()) DropGoneFiles();  // no folder watch tells the list of them
    RefreshSoon();
}

void CTavleroList::DropGoneFiles() {
    std::vector<std::uint64_t> gone;
    for (const auto& item : m_model->Items()) {
        struct stat st {};
        if (::lstat(item->strPath.c_str(), &st) != 0) gone.push_back(item->nId);
    }
    if (gone.empty()) return;
    const bool waited = m_model->Waiting() > 0;
    for (const std::uint64_t id : gone) m_model->RemoveItem(id);
    if (m_model->Waiting() > 0) return;
    PostTotals();
    if (waited) PostToParent(AnimateRequest{false});
}

int CTavleroList::SelectionMark() const {
    const QTableView* view = View();
    if (!view) return -1;
    const int current = view->currentIndex().row();
    if (m_model->ItemAt(current) && RowSelected(current)) return current;
    for (int row = 0; row < m_model->Shown(); ++row)
        if (RowSelected(row)) return row;
    return -1;
}

std::vector<std::string> CTavleroList::SelectedPaths() const {
    std::vector<std::string> paths;
    for (const LVItemData* item : SelectedItems()) paths.push_back(item->strPath);
    return paths;
}

void CTavleroList::OnDelete() {
    if (SelectionMark() < 0) return;
    m_fileOps.Delete();
}

void CTavleroList::OnRename() {
    QTableView* view = View();
    const int row = SelectionMark();
    const LVItemData* item = m_model->ItemAt(row);
    if (!view || !item) return;
    if (m_renameEdit) m_renameEdit->deleteLater();
    const auto& columns = m_model->Columns();
    const auto name = std::find(columns.begin(), columns.end(), kColumnName);
    const int section = name == columns.end() ? 0 : int(name - columns.begin());
    view->scrollTo(m_model->index(row, section));
    auto* edit = new QLineEdit(view->viewport());
    edit->setObjectName(QStringLiteral("renameEdit"));
    edit->setFrame(true);
    edit->setGeometry(view->visualRect(m_model->index(row, section)));
    edit->setText(DisplayText(ShownName(*item)));
    edit->selectAll();
    m_renameEdit = edit;
    const std::uint64_t id = item->nId;
    // Enter or leaving the field ends the edit; Esc cancels it.
    auto done = std::make_shared<bool>(false);
    auto finish = [this, edit, id, done](bool accepted) {
        if (*done) return;
        *done = true;
        if (!m_hWnd) accepted = false;   // the list is going: a half-typed name is no answer
        edit->setObjectName(QString());  // ended: the next rename makes its own
        std::optional<std::string> typed;
        if (accepted) typed = FileNameFromQString(edit->text());
        edit->hide();
        edit->deleteLater();
        FinishRename(id, typed);
        if (View()) View()->setFocus(Qt::OtherFocusReason);
    };
    auto* filter = new CEventFilter(edit, [finish](QObject*, QEvent* e) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Escape) {
                finish(false);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                finish(true);
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // Another window or a menu taking the focus for a while does not end the edit.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                finish(true);
        }
        return false;
    });
    edit->installEventFilter(filter);
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
}

bool CTavleroList::FinishRename(std::uint64_t id, const std::optional<std::string>& typed) {
    if (!typed) return false;
    const int row = m_model->IndexOf(id);
    LVItemData* item = row >= 0 ? m_model->ItemAt(row) : nullptr;
    if (!item) return false;
    // Nothing changed: the text is still the one the field started with (which, for a name
    // that is not UTF-8, is not the file's bytes).
    if (*typed == item->strName || *typed == ShownName(*item)) return false;
    const std::optional<std::string> target =
        m_fileOps.Rename(item->strPath, item->strName, *typed);
    if (!target) return false;
    item->strName = *typed;
    item->strPath = *target;
    if (View()) View()->viewport()->update();
    return true;
}
