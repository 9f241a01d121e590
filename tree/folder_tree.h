#pragma once
// The folder tree, the view's left pane: folders only, rooted at the desktop, filled lazily as the
// user expands items. Selecting a folder makes the file list show it.

#include <memory>
#include <string>

#include "platform/shell_folders.h"
#include "platform/window_factory.h"
#include "settings/window_with_settings.h"

class CMessageEvent;
struct CTreeOptionPages;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
struct TVItemData;

class CTavleroTree : public CFrameWindowStuffImpl<CTavleroTree>,
                     public CWindowWithSettings,
                     public CCreator<CTavleroTree, kTreeWindowId> {
public:
    explicit CTavleroTree(QWidget** parentHandle);
    ~CTavleroTree() override;

    QWidget* Create(QWidget* parent, const QRect* rect) override;

    void SaveSettings(CIniFile& ini) override;
    void LoadSettings(const CIniFile& ini) override;
    void InitOptionPages(int* changed) override;
    void ApplyOptionPages(int changed) override;
    void AddOptionPages(COptionsSheet& sheet) override;

    // Selects the folder at path: the desktop root for the desktop directory or a path that does
    // not exist; otherwise the item found by walking the tree down from the desktop (opening
    // folders on the way), leaving the selection alone when the path leads to no folder item.
    void SelectPath(const std::string& path);

    // The item below item that ids lead to, opening items on the way; null when there is none.
    QTreeWidgetItem* FindItemByIdList(QTreeWidgetItem* item, const ItemIdList* ids);

    // The record of an item (null for null).
    static TVItemData* ItemData(QTreeWidgetItem* item);

    const std::string& InitDir() const { return m_strInitDir; }
    int UseRecent() const { return m_nUseRecent; }

public:
    // The tree control, null while there is no window.
    QTreeWidget* Tree() const;

private:
    // The widget, null before Create and after its destruction; GetHwnd() reads it.
    QWidget* m_hWnd = nullptr;
    friend class CFrameWindowStuffImpl<CTavleroTree>;

    QWidget* View() const;  // the parent's widget, null before it exists
    bool OnMessage(CMessageEvent& message);
    void OnDestroy();
    void OnItemExpanding(QTreeWidgetItem* item);
    void OnSelChanged(QTreeWidgetItem* item);
    void OnContextMenu(const QPoint& position);
    void OnRefresh();

    void Populate();
    bool InsertRoot();
    QTreeWidgetItem* InsertShellItem(QTreeWidgetItem* parent, const std::string& folder,
                                     const std::string& id, const std::string& path,
                                     bool hasSubFolders);
    bool AddChildren(QTreeWidgetItem* parent);
    void ExpandItem(QTreeWidgetItem* item);
    void SelectItem(QTreeWidgetItem* item);
    void RevealCurrentItemName();
    void DeleteAllItems();
    QTreeWidgetItem* RootItem() const;

    QWidget** m_phWndParent;
    std::string m_strInitDir;
    int m_nUseRecent = 0;
    bool m_bSuppressSelChange = false;
    bool m_bRevealPending = false;  // the current item's name is still to be brought into view
    std::shared_ptr<CTreeOptionPages> m_optionPages;  // made when the sheet first opens
};
