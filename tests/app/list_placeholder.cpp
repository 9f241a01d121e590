/*
 * Implements a list window whose widget hands program messages to OnMessage, which logs each with
 * one integer argument and, for a folder fill or an added set of files, replaces the stored folder
 * and files and redraws through Show. Create builds the widget and hooks its callbacks back to
 * this object. The object and the widget may go in either order, and m_hWnd, null while no widget
 * exists, keeps the two in step. Loaded settings stay in two members until they are saved again.
 */
#include "tests/app/list_placeholder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QtWidgets/QListWidget>
#include <algorithm>

#include "platform/file_name_text.h"
#include "platform/message_payloads.h"
#include "platform/runtime/path_names.h"
#include "platform/tree_item_data.h"
#include "platform/window_widget.h"
#include "settings/ini_file.h"
#include "tree/startup_paths.h"

namespace {

std::vector<std::string> Mp3FilesIn(const std::string& folder) {
    std::vector<std::string> files;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return files;
    while (const dirent* entry = ::readdir(dir)) {
        // Skips the folder itself, its parent and hidden files alike.
        if (entry->d_name[0] == '.') continue;
        const std::string path = GetItemPath(folder, entry->d_name);
        struct stat st {};
        // stat follows links, so a link to a regular file counts and a dangling one is dropped.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && HasMp3Extension(path))
            files.push_back(path);
    }
    ::closedir(dir);
    // readdir promises no order, and sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

CListPlaceholder::CListPlaceholder(QWidget** parentHandle) : m_phWndParent(parentHandle) {}

// Deleting null does nothing, so this also holds before Create and after the widget has gone.
CListPlaceholder::~CListPlaceholder() { delete m_hWnd; }

QWidget* CListPlaceholder::Create(QWidget* parent, const QRect* rect) {
    auto* list = new CWindowWidget<QListWidget>(parent);
    m_hWnd = list;
    list->setObjectName(QStringLiteral("fileList"));
    if (rect && !rect->isEmpty()) list->setGeometry(*rect);
    list->onEvent = [this](QEvent* e) {
        if (e->type() != CMessageEvent::eventType()) return false;
        return OnMessage(*static_cast<CMessageEvent*>(e));
    };
    // Clearing both ends stops later events from reaching this object and keeps the destructor
    // from deleting the widget twice.
    list->onDestroy = [this, list] {
        list->onEvent = nullptr;
        m_hWnd = nullptr;
    };
    // Files may have been stored before there was a widget to list them.
    Show();
    return m_hWnd;
}

void CListPlaceholder::SaveSettings(CIniFile& ini) { m_settings.Save(ini, m_columnWidths); }

void CListPlaceholder::LoadSettings(const CIniFile& ini) { m_settings.Load(ini, m_columnWidths); }

bool CListPlaceholder::OnMessage(CMessageEvent& message) {
    int argument = 0;
    if (const ClipboardRequest* clipboard = message.Peek<ClipboardRequest>())
        argument = clipboard->command;
    if (const SelectAllRequest* select = message.Peek<SelectAllRequest>())
        argument = select->select ? 1 : 0;
    else if (const auto* subfolders = message.Peek<SubfoldersRequest>())
        argument = subfolders->include ? 1 : 0;
    m_received.push_back({message.message(), argument});
    switch (message.message()) {
        case UWM_FILLFOLDER:
            if (const FillFolderRequest* fill = message.Peek<FillFolderRequest>()) {
                const std::optional<TVItemData>& record = fill->folder;
                // A fill without a record empties both the folder and the files.
                m_folder = record ? record->strPath : std::string();
                m_files = record ? Mp3FilesIn(record->strPath) : std::vector<std::string>();
                Show();
            }
            return true;
        case UWM_ADDFILES:
            if (const AddFilesRequest* files = message.Peek<AddFilesRequest>()) {
                // Added files belong to no single folder, so the name of the last one is dropped.
                m_folder.clear();
                m_files = files->paths;
                Show();
            }
            return true;
        default:
            return true;  // every message routed to the list is taken, none acted upon yet
    }
}

void CListPlaceholder::Show() {
    auto* list = static_cast<QListWidget*>(m_hWnd);
    if (!list) return;
    list->clear();
    for (const std::string& file : m_files) list->addItem(FileNameToQString(FileNameOfPath(file)));
}
