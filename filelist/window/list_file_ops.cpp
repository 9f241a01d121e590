// The list's file operations: delete to the trash, rename in place, cut/copy/paste through the
// clipboard, drag out, copy or move dropped files into the shown folder, and the context menu's
// entries that open files. Each operation that changes the folder leaves the refill to the folder
// watch, or asks it to look again half a second later.

#include <sys/stat.h>

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <algorithm>

#include "filelist/window/file_operations.h"
#include "filelist/window/file_ops_hooks.h"
#include "filelist/window/readable_name.h"
#include "filelist/window/tavlero_list.h"
#include "platform/command_ids.h"
#include "platform/window_widget.h"
#include "transfer/drop_target.h"
#include "transfer/file_list_data.h"

namespace {

constexpr int kRefreshDelayMs = 500;

QString DisplayText(const std::string& bytes) { return QString::fromStdString(bytes); }
std::string FileSystemBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

// The name as the row shows it: the field starts from what the user reads there.
std::string ShownName(const LVItemData& item) {
    return ReadableFileName(FileNameOfPath(item.strPath));
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Starts a drag when the left button, pressed on a row, moves far enough. The view itself has
// drags enabled, so a press on a selected row keeps a many-row selection for the drag.
class CDragStarter : public QObject {
public:
    CDragStarter(QTableView* view, std::function<void()> start)
        : QObject(view->viewport()), m_view(view), m_start(std::move(start)) {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(event);
            m_pressedAt = press->position().toPoint();
            m_armed = press->button() == Qt::LeftButton && m_view->indexAt(m_pressedAt).isValid();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_armed = false;
        } else if (event->type() == QEvent::MouseMove && m_armed) {
            auto* move = static_cast<QMouseEvent*>(event);
            if (!(move->buttons() & Qt::LeftButton)) {
                m_armed = false;
            } else if ((move->position().toPoint() - m_pressedAt).manhattanLength() >=
                       QApplication::startDragDistance()) {
                m_armed = false;
                m_start();
                return true;  // ours, not the view's own drag
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* m_view;
    std::function<void()> m_start;
    bool m_armed = false;
    QPoint m_pressedAt;
};

}  // namespace

void CTavleroList::SetUpFileOps(QTableView* view) {
    view->setDragEnabled(true);
    view->viewport()->setAcceptDrops(true);
    auto* target = new CDropTarget(
        view->viewport(), [this]() -> QObject* { return m_phParent ? *m_phParent : nullptr; });
    target->IgnoreDragsFrom(view);  // the drag's source is the list widget (see BeginDrag)
    new CDragStarter(view, [this] { BeginDrag(); });
}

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
    MirrorSelection();
    if (m_model->Waiting() > 0) return;
    PostTotals();
    if (waited) PostToParent(UWM_ANIMATE, 0);
}

int CTavleroList::SelectionMark() const {
    const QTableView* view = View();
    if (!view) return -1;
    const int current = view->currentIndex().row();
    if (const LVItemData* item = m_model->ItemAt(current); item && item->bSelected) return current;
    for (int row = 0; row < m_model->Shown(); ++row)
        if (m_model->ItemAt(row)->bSelected) return row;
    return -1;
}

std::vector<std::string> CTavleroList::SelectedPaths() const {
    std::vector<std::string> paths;
    for (const LVItemData* item : SelectedItems()) paths.push_back(item->strPath);
    return paths;
}

void CTavleroList::OnDelete() {
    if (SelectionMark() < 0) return;
    const std::vector<std::string> paths = SelectedPaths();
    const FileOpsHooks& hooks = CurrentFileOpsHooks();
    if (paths.empty() || !hooks.confirmDelete(m_hWnd, paths)) return;
    std::string errors;
    bool any = false;
    std::vector<std::string> untrashable;
    for (const std::string& path : paths) {
        std::string error;
        switch (MoveToTrash(path, error)) {
            case TrashOutcome::Trashed:
                any = true;
                break;
            case TrashOutcome::NoTrash:
                untrashable.push_back(path);
                break;
            case TrashOutcome::Failed:
                errors += path + ": " + error + "\n";
                break;
        }
    }
    // What no trash takes is deleted for good only when the user says so a second time.
    if (!untrashable.empty() && hooks.confirmPermanentDelete(m_hWnd, untrashable)) {
        for (const std::string& path : untrashable) {
            std::string error;
            if (DeletePermanently(path, error))
                any = true;
            else
                errors += path + ": " + error + "\n";
        }
    }
    if (any) AfterOperation();  // the list follows behind the error box
    if (!errors.empty()) hooks.showError(m_hWnd, "Impossible de supprimer :\n" + errors);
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
        if (accepted) typed = FileSystemBytes(edit->text());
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
    const std::string& old = item->strPath;
    // Nothing changed: the text is still the one the field started with (which, for a name
    // that is not UTF-8, is not the file's bytes).
    if (*typed == item->strName || *typed == ShownName(*item)) return false;
    if (!ValidFileName(*typed)) {
        CurrentFileOpsHooks().showError(
            m_hWnd,
            "Impossible de renommer \xC2\xAB " + item->strName +
                " \xC2\xBB : un nom de fichier ne peut \xC3\xAAtre vide, \xC2\xAB . \xC2\xBB "
                "ou \xC2\xAB .. \xC2\xBB, ni contenir \xC2\xAB / \xC2\xBB.");
        return false;
    }
    const std::string target = RenameTarget(old, *typed);
    std::string error;
    if (!RenameNoReplace(old, target, error)) {
        CurrentFileOpsHooks().showError(
            m_hWnd, "Impossible de renommer \xC2\xAB " + item->strName + " \xC2\xBB : " + error);
        return false;
    }
    item->strName = *typed;
    item->strPath = target;
    if (View()) View()->viewport()->update();
    return true;
}

void CTavleroList::OnClipboard(WPARAM command) {
    if (command == WPARAM(ID_EDIT_PASTE)) {
        OnPaste();
        return;
    }
    if (command != WPARAM(ID_EDIT_COPY) && command != WPARAM(ID_EDIT_CUT)) return;
    const DropEffect effect = command == WPARAM(ID_EDIT_COPY) ? DropEffect::Copy : DropEffect::Move;
    QGuiApplication::clipboard()->setMimeData(MakeFileListData(SelectedPaths(), effect).release());
}

void CTavleroList::OnPaste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !HasFileList(*data)) return;
    std::vector<std::string> kept;
    for (std::string& path : FileListPaths(*data))
        if (FileTypeAccepted(path)) kept.push_back(std::move(path));
    const DropEffect effect = PreferredEffect(*data);
    if (effect == DropEffect::None || kept.empty()) return;
    if (effect == DropEffect::Copy) {
        TransferInto(kept, false);
        return;
    }
    // A cut is pasted once: what moved leaves the clipboard, so a second paste does not try to
    // move it again; what did not move stays there for another try.
    std::vector<std::string> left;
    TransferInto(kept, true, &left);
    if (left.empty())
        QGuiApplication::clipboard()->clear();
    else if (left != kept)
        QGuiApplication::clipboard()->setMimeData(
            MakeFileListData(left, DropEffect::Move).release());
}

bool CTavleroList::TransferInto(const std::vector<std::string>& paths, bool move,
                                std::vector<std::string>* left) {
    if (left) *left = paths;
    if (!CurrentFolder() || paths.empty()) return false;
    const std::string destination = *CurrentFolder();
    const FileOpsHooks& hooks = CurrentFileOpsHooks();
    TransferOutcome outcome;
    {
        // A long operation shows its progress and can be cancelled; the progress goes before
        // any message about the outcome.
        const std::unique_ptr<CTransferProgress> progress = hooks.makeProgress(m_hWnd, move);
        TransferCallbacks callbacks;
        callbacks.askOverwrite = [&](const std::string& target) {
            if (progress) progress->Pause();
            const OverwriteAnswer answer = hooks.askOverwrite(m_hWnd, target);
            if (progress) progress->Resume();
            return answer;
        };
        callbacks.progress = [&](std::uint64_t done, std::uint64_t total) {
            return !progress || progress->Update(done, total);
        };
        outcome = TransferFiles(paths, destination, move, callbacks);
    }
    if (left) *left = outcome.left;
    if (!outcome.written.empty()) AfterOperation();  // the list follows behind the error box
    if (!outcome.errors.empty()) {
        std::string text = move ? "Impossible de d\xC3\xA9placer :\n" : "Impossible de copier :\n";
        for (const std::string& error : outcome.errors) text += error + "\n";
        hooks.showError(m_hWnd, text);
    }
    return outcome.Succeeded();
}

void CTavleroList::BeginDrag() {
    const std::vector<std::string> paths = SelectedPaths();
    if (paths.empty() || !m_hWnd) return;
    if (CurrentFileOpsHooks().runDrag(m_hWnd, MakeFileListData(paths, DropEffect::None)))
        RefreshSoon();
}

void CTavleroList::AddFileEntries(QMenu& menu, const std::vector<const LVItemData*>& selected) {
    std::vector<std::string> paths;
    for (const LVItemData* item : selected) paths.push_back(item->strPath);
    menu.addSeparator();
    QObject::connect(menu.addAction(QStringLiteral("&Ouvrir")), &QAction::triggered, &menu,
                     [paths] {
                         for (const std::string& path : paths)
                             CurrentFileOpsHooks().openUrl(FileUrlFromPath(path));
                     });
    QObject::connect(
        menu.addAction(QStringLiteral("Ouvrir le &dossier contenant")), &QAction::triggered, &menu,
        [paths] { CurrentFileOpsHooks().openUrl(FileUrlFromPath(FolderOf(paths.front()))); });
    QObject::connect(menu.addAction(QStringLiteral("Copier le c&hemin")), &QAction::triggered,
                     &menu, [paths] {
                         QString text;
                         for (const std::string& path : paths) {
                             if (!text.isEmpty()) text += QLatin1Char('\n');
                             text += QFile::decodeName(QByteArray::fromStdString(path));
                         }
                         QGuiApplication::clipboard()->setText(text);
                     });
}
