#include "tree/folder_tree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QFileIconProvider>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>
#include <algorithm>
#include <memory>
#include <optional>

#include "engine/log.h"
#include "platform/file_name_text.h"
#include "platform/message_payloads.h"
#include "platform/startup_globals.h"
#include "platform/tree_item_data.h"
#include "platform/window_widget.h"
#include "settings/tree_settings.h"
#include "tree/startup_paths.h"

namespace {

constexpr int kFolderItemType = QTreeWidgetItem::UserType + 1;

// A tree item and its record: deleting the item deletes the record.
class CFolderItem : public QTreeWidgetItem {
public:
    CFolderItem() : QTreeWidgetItem(kFolderItemType) {}
    std::unique_ptr<TVItemData> record;
    bool expandedOnce = false;
};

CFolderItem* AsFolderItem(QTreeWidgetItem* item) {
    return item && item->type() == kFolderItemType ? static_cast<CFolderItem*>(item) : nullptr;
}

// The wait cursor for the length of a scope.
class CWaitCursor {
public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

QString DisplayName(const std::string& id, bool isRoot) {
    if (isRoot) return QCoreApplication::translate("Tree", "Bureau");
    if (id == "/") return QCoreApplication::translate("Tree", "Système de fichiers");
    if (!id.empty() && id[0] == '/')
        return QCoreApplication::translate("Tree", "Dossier personnel");
    return FileNameToQString(id);
}

QIcon ItemIcon(const std::string& id, bool isRoot) {
    static const QFileIconProvider provider;
    static const QIcon desktop = provider.icon(QAbstractFileIconProvider::Desktop);
    static const QIcon drive = provider.icon(QAbstractFileIconProvider::Drive);
    static const QIcon home = QIcon::fromTheme(QStringLiteral("user-home"),
                                               provider.icon(QAbstractFileIconProvider::Folder));
    static const QIcon folder = [] {
        QIcon icon = provider.icon(QAbstractFileIconProvider::Folder);
        const QIcon open = QIcon::fromTheme(QStringLiteral("folder-open"));
        if (!open.isNull())
            for (const QSize& size : open.availableSizes())
                icon.addPixmap(open.pixmap(size), QIcon::Selected);
        return icon;
    }();
    if (isRoot) return desktop;
    if (id == "/") return drive;
    if (!id.empty() && id[0] == '/') return home;
    return folder;
}

// Scrolls sideways, when needed, so the item's icon and name are in view (as much of the name as
// the pane can show), its expand button at the left edge. False while the pane has no width yet
// or the scroll range is too short for that.
bool ShowItemName(QTreeWidget* tree, QTreeWidgetItem* item) {
    if (!item) return true;
    const int width = tree->viewport()->width();
    if (!tree->isVisible() || width <= 0) return false;  // no width yet to judge by
    const int left = tree->visualItemRect(item).left();  // after the item's indentation
    const int lead = tree->indentation();
    const int name =
        tree->iconSize().width() + 8 + tree->fontMetrics().horizontalAdvance(item->text(0));
    if (left >= 0 && left + name <= width) return true;
    QScrollBar* bar = tree->horizontalScrollBar();
    const int wanted = bar->value() + left - lead;
    bar->setValue(wanted);
    return bar->value() == wanted;
}

bool ShowCurrentItemName(QTreeWidget* tree) { return ShowItemName(tree, tree->currentItem()); }

// The tree view brings an item into view by scrolling back to the start of its only column, which
// in a narrow pane hides a deep folder's name, also a moment after a click. Here the view scrolls
// up and down as it does, and sideways only to show the item's name.
class CFolderTreeWidget : public CWindowWidget<QTreeWidget> {
public:
    using CWindowWidget<QTreeWidget>::CWindowWidget;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        QScrollBar* bar = horizontalScrollBar();
        const int sideways = bar->value();
        CWindowWidget<QTreeWidget>::scrollTo(index, hint);
        bar->setValue(sideways);
        ShowItemName(this, itemFromIndex(index));
    }
};

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string CurrentDirectory() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

}  // namespace

CTavleroTree::CTavleroTree(QWidget** parentHandle) : m_phWndParent(parentHandle) {}

CTavleroTree::~CTavleroTree() { delete m_hWnd; }  // a widget still alive is destroyed first

QWidget* CTavleroTree::View() const { return m_phWndParent ? *m_phWndParent : nullptr; }

QTreeWidget* CTavleroTree::Tree() const { return static_cast<QTreeWidget*>(m_hWnd); }

QWidget* CTavleroTree::Create(QWidget* parent, const QRect* rect) {
    auto* tree = new CFolderTreeWidget(parent);
    m_hWnd = tree;
    tree->setObjectName(QStringLiteral("folderTree"));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setRootIsDecorated(true);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    if (rect && !rect->isEmpty()) tree->setGeometry(*rect);

    tree->onEvent = [this](QEvent* e) {
        if (e->type() != CMessageEvent::eventType()) return false;
        return OnMessage(*static_cast<CMessageEvent*>(e));
    };
    tree->onDestroy = [this] { OnDestroy(); };
    // Shown, the view scrolls back to the start of its column, and the pane gets its width only
    // then: the name comes in after that, and again when the pane's width changes.
    tree->afterEvent = [this](QEvent* e) {
        if (e->type() == QEvent::Show || e->type() == QEvent::Resize) RevealCurrentItemName();
    };
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                     [this](QTreeWidgetItem* item) { OnItemExpanding(item); });
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                         OnSelChanged(current);
                         RevealCurrentItemName();
                     });
    // The tree's width is laid out lazily: a name that could not be reached yet is brought in
    // once the scroll range has grown.
    QObject::connect(tree->horizontalScrollBar(), &QScrollBar::rangeChanged, tree, [this] {
        if (m_bRevealPending && m_hWnd) m_bRevealPending = !ShowCurrentItemName(Tree());
    });
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree,
                     [this](const QPoint& position) { OnContextMenu(position); });
    // The right button only opens the menu: an item view would make the item under it current,
    // which would fill the list before "&Scanner" was chosen. The menu itself still comes.
    tree->viewport()->installEventFilter(new CEventFilter(tree, [](QObject*, QEvent* e) {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
            default:
                return false;
        }
    }));

    Populate();
    return m_hWnd;
}

void CTavleroTree::SaveSettings(CIniFile& ini) {
    TreeSettings settings;
    settings.initDir = m_strInitDir;
    settings.useRecent = m_nUseRecent;
    settings.Save(ini);
}

void CTavleroTree::LoadSettings(const CIniFile& ini) {
    TreeSettings settings;
    settings.Load(ini, GetDesktopDirectory);
    m_strInitDir = settings.initDir;
    m_nUseRecent = settings.useRecent;
}

bool CTavleroTree::OnMessage(CMessageEvent& message) {
    switch (message.message()) {
        case UWM_REFRESH:
            OnRefresh();
            return true;
        case UWM_SELECTFOLDER:
            if (std::optional<SelectFolderRequest> request = message.Take<SelectFolderRequest>())
                SelectPath(request->path);
            return true;
        default:
            return false;
    }
}

void CTavleroTree::OnDestroy() {
    QTreeWidget* tree = Tree();
    if (m_nUseRecent) {
        if (TVItemData* data = ItemData(tree->currentItem()))
            m_strInitDir = data->bRoot ? GetDesktopDirectory() : data->strPath;
    }
    // The items (and their records) die with the widget; nothing may reach this object from there.
    static_cast<CWindowWidget<QTreeWidget>*>(tree)->onEvent = nullptr;
    tree->blockSignals(true);
    m_hWnd = nullptr;
}

TVItemData* CTavleroTree::ItemData(QTreeWidgetItem* item) {
    CFolderItem* folder = AsFolderItem(item);
    return folder ? folder->record.get() : nullptr;
}

QTreeWidgetItem* CTavleroTree::RootItem() const {
    return Tree()->topLevelItemCount() > 0 ? Tree()->topLevelItem(0) : nullptr;
}

QTreeWidgetItem* CTavleroTree::InsertShellItem(QTreeWidgetItem* parent, const std::string& folder,
                                               const std::string& id, const std::string& path,
                                               bool hasSubFolders) {
    auto item = std::make_unique<CFolderItem>();
    auto record = std::make_unique<TVItemData>();
    record->bRoot = parent == nullptr;
    record->strFolder = folder;
    record->strItemId = id;
    if (TVItemData* parentData = ItemData(parent)) record->fullItemIds = parentData->fullItemIds;
    if (!id.empty()) record->fullItemIds.push_back(id);
    record->strPath = path;

    item->setText(0, DisplayName(id, record->bRoot));
    item->setIcon(0, ItemIcon(id, record->bRoot));
    item->setToolTip(0, FileNameToQString(path));
    item->setChildIndicatorPolicy(hasSubFolders ? QTreeWidgetItem::ShowIndicator
                                                : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    item->record = std::move(record);
    QTreeWidgetItem* inserted = item.release();
    if (parent)
        parent->addChild(inserted);
    else
        Tree()->addTopLevelItem(inserted);
    return inserted;
}

bool CTavleroTree::InsertRoot() {
    const std::string desktop = GetDesktopDirectory();
    return InsertShellItem(nullptr, desktop, std::string(), desktop, true) != nullptr;
}

bool CTavleroTree::AddChildren(QTreeWidgetItem* parent) {
    TVItemData* data = ItemData(parent);
    if (!data) return false;
    std::vector<FolderChild> children;
    if (!EnumerateChildFolders(data->strPath, data->bRoot, children)) return false;
    CWaitCursor wait;
    // The order a file manager shows.
    std::sort(children.begin(), children.end(), [](const FolderChild& a, const FolderChild& b) {
        return CompareItemIds(a.id, b.id) < 0;
    });
    for (const FolderChild& child : children)
        InsertShellItem(parent, data->strPath, child.id, child.path, child.hasSubFolders);
    if (children.empty()) parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    return true;
}

void CTavleroTree::OnItemExpanding(QTreeWidgetItem* item) {
    Log("CTavleroTree::OnItemExpanding");
    CWaitCursor wait;
    CFolderItem* folder = AsFolderItem(item);
    if (!folder || folder->expandedOnce) return;
    if (!AddChildren(folder)) {
        // A folder that cannot be read does not open; it may be tried again later.
        const QSignalBlocker block(Tree());
        folder->setExpanded(false);
        return;
    }
    folder->expandedOnce = true;
}

void CTavleroTree::ExpandItem(QTreeWidgetItem* item) {
    CFolderItem* folder = AsFolderItem(item);
    if (!folder) return;
    if (folder->isExpanded()) {
        if (!folder->expandedOnce) OnItemExpanding(folder);
        return;
    }
    folder->setExpanded(true);  // the tree reports the expansion, which fills the item
}

void CTavleroTree::OnSelChanged(QTreeWidgetItem* item) {
    if (m_bSuppressSelChange) {
        m_bSuppressSelChange = false;
        return;
    }
    Log("CTavleroTree::OnSelChanged");
    if (QWidget* view = View()) {
        FolderSelectedNotice notice;
        if (const TVItemData* record = ItemData(item)) notice.folder = *record;
        SendMessage(view, std::move(notice));
    }
}

void CTavleroTree::SelectItem(QTreeWidgetItem* item) {
    QTreeWidget* tree = Tree();
    if (item == tree->currentItem()) {
        // No change will be reported, so a pending suppression must not swallow the next real one.
        m_bSuppressSelChange = false;
        return;
    }
    tree->setCurrentItem(item);
    if (item) tree->scrollToItem(item);
}

void CTavleroTree::RevealCurrentItemName() {
    // Scrolling to an item keeps the column's start in view, so a deep folder's name can lie past
    // the pane's right edge. Brought in once the pane has its final width.
    m_bRevealPending = true;
    QTimer::singleShot(0, Tree(), [this] {
        if (m_bRevealPending && m_hWnd) m_bRevealPending = !ShowCurrentItemName(Tree());
    });
}

void CTavleroTree::OnContextMenu(const QPoint& position) {
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* hit = tree->itemAt(position);
    if (!hit) return;
    QMenu menu(tree);
    QAction* scan = menu.addAction(QCoreApplication::translate("Tree", "&Scanner"));
    menu.setDefaultAction(scan);
    if (menu.exec(tree->viewport()->mapToGlobal(position)) == scan) SelectItem(hit);
}

QTreeWidgetItem* CTavleroTree::FindItemByIdList(QTreeWidgetItem* item, const ItemIdList* ids) {
    if (!ids || !item) return nullptr;
    for (size_t depth = 0; depth < ids->size(); ++depth) {
        QTreeWidgetItem* match = nullptr;
        for (int i = 0; i < item->childCount() && !match; ++i) {
            TVItemData* data = ItemData(item->child(i));
            if (data && data->strItemId == (*ids)[depth]) match = item->child(i);
        }
        if (!match) return nullptr;
        if (match->childCount() == 0) ExpandItem(match);
        item = match;
    }
    return item;
}

void CTavleroTree::SelectPath(const std::string& path) {
    QTreeWidgetItem* root = RootItem();
    if (!root) return;
    const std::string wanted = MakeAbsolutePath(path, CurrentDirectory());
    if (wanted == GetDesktopDirectory()) {
        SelectItem(root);
        return;
    }
    const std::optional<ItemIdList> ids = ParseDisplayName(wanted);
    if (!ids) {
        SelectItem(root);
        return;
    }
    if (QTreeWidgetItem* found = FindItemByIdList(root, &*ids)) SelectItem(found);
}

void CTavleroTree::Populate() {
    CWaitCursor wait;
    if (!InsertRoot()) return;
    QTreeWidgetItem* root = RootItem();
    ExpandItem(root);

    const StartupChoice choice =
        ChooseStartup(PathsFromArguments(g_strCommandLine, CurrentDirectory(), PathExists));
    switch (choice.kind) {
        case StartupChoice::Kind::InitialFolder:
            SelectPath(m_strInitDir);
            break;
        case StartupChoice::Kind::SelectFolder:
            SelectPath(choice.folder);
            break;
        case StartupChoice::Kind::AddFiles:
            m_bSuppressSelChange = true;
            SelectPath(GetDesktopDirectory());
            if (QWidget* view = View()) PostMessage(view, AddFilesRequest{choice.files, 0});
            break;
    }
}

void CTavleroTree::DeleteAllItems() {
    QTreeWidget* tree = Tree();
    // Whoever holds the selected item's record hears that it goes before it goes.
    if (tree->currentItem()) OnSelChanged(nullptr);
    const QSignalBlocker block(tree);
    tree->clear();
}

void CTavleroTree::OnRefresh() {
    TVItemData* selected = ItemData(Tree()->currentItem());
    const std::string back = selected ? selected->strPath : GetDesktopDirectory();
    DeleteAllItems();
    CWaitCursor wait;
    if (!InsertRoot()) return;
    ExpandItem(RootItem());
    SelectPath(back);
}
