/*
 * Turns the list's commands and mouse gestures into file changes on disk, or into clipboard and
 * drag data. Each operation asks the host for the selection or the shown folder and reaches the
 * desktop through the platform services. A paste filters the clipboard's files and hands them to
 * TransferInto, which reports the sources that stayed behind, and the clipboard is rewritten from
 * that report. Copy, cut and drag share one data format and differ in the effect stored with it.
 * Deleting and transferring tell the host about changes before an error box opens; a rename
 * returns the new path for its caller to store.
 */
#include "filelist/window/list_file_ops.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>

#include "filelist/window/file_operations.h"
#include "platform/command_ids.h"
#include "platform/file_name_text.h"
#include "platform/file_system.h"
#include "platform/platform_services.h"
#include "platform/runtime/path_names.h"
#include "platform/shown_text.h"
#include "transfer/drop_target.h"
#include "transfer/file_list_data.h"

namespace {

// Starts a drag when the left button, pressed on a row, moves far enough. The view itself has
// drags enabled, so a press on a selected row keeps a many-row selection for the drag.
class CDragStarter : public QObject {
public:
    // The filter sits on the viewport because a scroll area gets its mouse events there, not on
    // the view itself. Being the viewport's child, it is deleted with it, so nobody else has to
    // keep or free it.
    CDragStarter(QTableView* view, std::function<void()> start)
        : QObject(view->viewport()), m_view(view), m_start(std::move(start)) {
        view->viewport()->installEventFilter(this);
    }

protected:
    // A press arms the starter, a release disarms it, and a move far enough while armed starts the
    // drag. Presses and releases are only watched and still reach the view, which does its
    // selecting as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(event);
            m_pressedAt = press->position().toPoint();
            // Both the event's position and indexAt use viewport coordinates, so no mapping is
            // needed. A press with another button, or on the empty area below the rows, disarms.
            m_armed = press->button() == Qt::LeftButton && m_view->indexAt(m_pressedAt).isValid();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_armed = false;
        } else if (event->type() == QEvent::MouseMove && m_armed) {
            auto* move = static_cast<QMouseEvent*>(event);
            if (!(move->buttons() & Qt::LeftButton)) {
                // The button went up without its release being seen here: the old press must not
                // start a drag.
                m_armed = false;
            } else if ((move->position().toPoint() - m_pressedAt).manhattanLength() >=
                       QApplication::startDragDistance()) {
                // Disarmed before the call, since the drag runs inside m_start: a move that
                // arrives meanwhile must not start a second one.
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
    // True only from a left press on a row until the release or the start of the drag; m_pressedAt
    // has a meaning only while this is set.
    bool m_armed = false;
    QPoint m_pressedAt;
};

void OpenFileUrl(const std::string& path) {
    PlatformServices().OpenUrl(QUrl::fromEncoded(QByteArray::fromStdString(FileUrlFromPath(path))));
}

}  // namespace

// Call it once for each view: a second call would add another drop target and another drag
// starter. The starter's callback holds `this`, so this object has to outlive the view's mouse
// events.
void CListFileOps::SetUpView(QTableView* view, std::function<QObject*()> receiver) {
    view->setDragEnabled(true);
    view->viewport()->setAcceptDrops(true);
    auto* target = new CDropTarget(view->viewport(), std::move(receiver));
    target->IgnoreDragsFrom(view);  // the drag's source is the list widget (see BeginDrag)
    new CDragStarter(view, [this] { BeginDrag(); });
}

// Each path is tried on its own, so one failure does not stop the rest. With three files, one
// trashed, one without a trash and one failed, the second question names only the second file, the
// list is refreshed for the first, and the error box names the third.
void CListFileOps::Delete() {
    const std::vector<std::string> paths = m_host.SelectedPaths();
    CPlatformServices& desktop = PlatformServices();
    if (paths.empty() || !desktop.ConfirmDelete(m_host.FileOpsWidget(), paths)) return;
    std::string errors;
    bool any = false;
    std::vector<std::string> untrashable;
    for (const std::string& path : paths) {
        std::string error;
        switch (desktop.MoveToTrash(path, error)) {
            case TrashOutcome::Trashed:
                any = true;
                break;
            case TrashOutcome::NoTrash:
                // Not an error yet: these are gathered so that the second question is asked once
                // for all of them. If the user refuses, they stay on disk and no error is shown.
                untrashable.push_back(path);
                break;
            case TrashOutcome::Failed:
                errors += path + ": " + error + "\n";
                break;
        }
    }
    // What no trash takes is deleted for good only when the user says so a second time.
    if (!untrashable.empty() &&
        desktop.ConfirmPermanentDelete(m_host.FileOpsWidget(), untrashable)) {
        for (const std::string& path : untrashable) {
            std::string error;
            if (DeletePermanently(path, error))
                any = true;
            else
                errors += path + ": " + error + "\n";
        }
    }
    if (any) m_host.AfterOperation();  // the list follows behind the error box
    if (!errors.empty())
        desktop.ShowError(
            m_host.FileOpsWidget(),
            QCoreApplication::translate("FileList", "Impossible de supprimer :\n").toStdString() +
                errors);
}

// Touches the disk only: the list's item keeps its old name and path until the caller stores the
// returned one.
std::optional<std::string> CListFileOps::Rename(const std::string& path, const std::string& name,
                                                const std::string& typed) {
    // Checked before the target path is built, as a name holding a slash or ".." could lead out of
    // the file's folder.
    if (!ValidFileName(typed)) {
        PlatformServices().ShowError(
            m_host.FileOpsWidget(),
            FilledText(QCoreApplication::translate(
                           "FileList",
                           "Impossible de renommer « %1 » : un nom de fichier ne peut être vide, "
                           "« . » ou « .. », ni contenir « / »."),
                       {name}));
        return std::nullopt;
    }
    const std::string target = RenameTarget(path, typed);
    std::string error;
    if (!RenameNoReplace(path, target, error)) {
        PlatformServices().ShowError(
            m_host.FileOpsWidget(),
            FilledText(
                QCoreApplication::translate("FileList", "Impossible de renommer « %1 » : %2"),
                {name, error}));
        return std::nullopt;
    }
    return target;
}

void CListFileOps::Clipboard(int command) {
    if (command == ID_EDIT_PASTE) {
        Paste();
        return;
    }
    if (command != ID_EDIT_COPY && command != ID_EDIT_CUT) return;
    // A cut moves nothing yet: it only marks the data as a move, which the later paste carries
    // out.
    const DropEffect effect = command == ID_EDIT_COPY ? DropEffect::Copy : DropEffect::Move;
    PlatformServices().SetClipboardData(MakeFileListData(m_host.SelectedPaths(), effect));
}

void CListFileOps::Paste() {
    const QMimeData* data = PlatformServices().ClipboardData();
    if (!data || !HasFileList(*data)) return;
    std::vector<std::string> kept;
    for (std::string& path : FileListPaths(*data))
        if (m_host.ShowsFileType(path)) kept.push_back(std::move(path));
    // The paths and the effect are both taken from `data` before the transfer; nothing reads it
    // afterwards, when the clipboard may have changed.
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
    // If a, b and c were cut and only b failed, `left` is {b} and the clipboard becomes a move of
    // b alone. When nothing moved, `left` equals `kept` and the clipboard is not touched.
    if (left.empty())
        PlatformServices().SetClipboardData(nullptr);
    else if (left != kept)
        PlatformServices().SetClipboardData(MakeFileListData(left, DropEffect::Move));
}

bool CListFileOps::TransferInto(const std::vector<std::string>& paths, bool move,
                                std::vector<std::string>* left) {
    // Everything counts as left behind until the transfer has run, so the early return below
    // reports that no file got there.
    if (left) *left = paths;
    const std::optional<std::string> destination = m_host.ShownFolder();
    if (!destination || paths.empty()) return false;
    CPlatformServices& desktop = PlatformServices();
    QWidget* owner = m_host.FileOpsWidget();
    // Declared outside the block, because the result is needed after the progress has been
    // destroyed at the block's end.
    TransferOutcome outcome;
    {
        // A long operation shows its progress and can be cancelled; the progress goes before
        // any message about the outcome.
        const std::unique_ptr<CTransferProgress> progress =
            desktop.MakeTransferProgress(owner, move);
        TransferCallbacks callbacks;
        // The progress is paused while the question is open. It may be null, hence the checks here
        // and below.
        callbacks.askOverwrite = [&](const std::string& target) {
            if (progress) progress->Pause();
            const OverwriteAnswer answer = desktop.AskOverwrite(owner, target);
            if (progress) progress->Resume();
            return answer;
        };
        callbacks.progress = [&](std::uint64_t done, std::uint64_t total) {
            // False stops the transfer; without a progress object there is nothing to cancel, so
            // it goes on.
            return !progress || progress->Update(done, total);
        };
        outcome = TransferFiles(paths, *destination, move, callbacks);
    }
    if (left) *left = outcome.left;
    // Also after a partial success: the files that were written must appear even when others
    // failed.
    if (!outcome.written.empty()) m_host.AfterOperation();  // the list follows behind the box
    if (!outcome.errors.empty()) {
        std::string text =
            (move ? QCoreApplication::translate("FileList", "Impossible de déplacer :\n")
                  : QCoreApplication::translate("FileList", "Impossible de copier :\n"))
                .toStdString();
        for (const std::string& error : outcome.errors) text += error + "\n";
        desktop.ShowError(owner, text);
    }
    return outcome.Succeeded();
}

void CListFileOps::BeginDrag() {
    const std::vector<std::string> paths = m_host.SelectedPaths();
    QWidget* source = m_host.FileOpsWidget();
    if (paths.empty() || !source) return;
    // No effect is stored, unlike for a copy or a cut, so the data itself asks for neither. The
    // host hears of the drag only when RunDrag returns true.
    if (PlatformServices().RunDrag(source, MakeFileListData(paths, DropEffect::None)))
        m_host.AfterDrop();
}

// `paths` must not be empty, as the folder entry takes its first element. Each action keeps its
// own copy of the paths, since it runs after this call has returned; the menu is the connections'
// context, so they end with it.
void CListFileOps::AddMenuEntries(QMenu& menu, const std::vector<std::string>& paths) {
    menu.addSeparator();
    QObject::connect(menu.addAction(QCoreApplication::translate("FileList", "&Ouvrir")),
                     &QAction::triggered, &menu, [paths] {
                         for (const std::string& path : paths) OpenFileUrl(path);
                     });
    QObject::connect(
        menu.addAction(QCoreApplication::translate("FileList", "Ouvrir le &dossier contenant")),
        &QAction::triggered, &menu, [paths] { OpenFileUrl(FolderOfPathOrDot(paths.front())); });
    QObject::connect(menu.addAction(QCoreApplication::translate("FileList", "Copier le c&hemin")),
                     &QAction::triggered, &menu, [paths] {
                         QString text;
                         for (const std::string& path : paths) {
                             // The line break goes between paths, never after the last: two paths
                             // give two lines, and a single path pastes without a break.
                             if (!text.isEmpty()) text += QLatin1Char('\n');
                             text += FileNameToQString(path);
                         }
                         PlatformServices().SetClipboardText(text.toStdString());
                     });
}
