#pragma once
// The list's file operations: delete to the trash, the file side of a rename, cut/copy/paste
// through the clipboard, drag out, copy or move dropped files into the shown folder, and the
// context menu's entries that open files. The object works for a host (the list window) through
// the narrow interface below; what it asks of the desktop goes through the platform services.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/messages.h"

class QMenu;
class QObject;
class QTableView;
class QWidget;

// What the file operations need of the list they work for.
class CFileOpsHost {
public:
    virtual ~CFileOpsHost() = default;
    // The list's widget: the owner of the boxes and the source of drags; null once it is gone.
    virtual QWidget* FileOpsWidget() const = 0;
    // The paths of the selected rows, in the rows' order.
    virtual std::vector<std::string> SelectedPaths() const = 0;
    // The folder the list shows, where pastes and drops with a key go; none for dropped files.
    virtual std::optional<std::string> ShownFolder() const = 0;
    // Whether a file is of a type the list shows (a paste brings in only those).
    virtual bool ShowsFileType(const std::string& path) const = 0;
    // Files were changed on disk by an operation that has ended.
    virtual void AfterOperation() = 0;
    // A drag out ended with a drop; its target may finish a move only later.
    virtual void AfterDrop() = 0;
};

class CListFileOps {
public:
    explicit CListFileOps(CFileOpsHost& host) : m_host(host) {}

    // Lets the view take drops (posted as UWM_ADDFILES to what `receiver` names) and start drags
    // of its selected rows.
    void SetUpView(QTableView* view, std::function<QObject*()> receiver);

    // UWM_DELETE: the selected files to the trash once the user agreed; what no trash takes is
    // deleted for good only when the user says so a second time.
    void Delete();
    // UWM_CLIPBOARD: ID_EDIT_COPY, ID_EDIT_CUT or ID_EDIT_PASTE.
    void Clipboard(int command);
    // Copies or moves into the shown folder; `left` receives the sources that did not get there.
    bool TransferInto(const std::vector<std::string>& paths, bool move,
                      std::vector<std::string>* left = nullptr);
    // Drags the selected files out of the list.
    void BeginDrag();
    // The renaming of the file at `path`, now named `name`, to the typed name; the new path, or
    // none (the user was told why).
    std::optional<std::string> Rename(const std::string& path, const std::string& name,
                                      const std::string& typed);
    // The context menu's entries: open the files, open the first one's folder, copy the paths.
    void AddMenuEntries(QMenu& menu, const std::vector<std::string>& paths);

private:
    void Paste();

    CFileOpsHost& m_host;
};
