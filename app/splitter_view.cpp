/*
 * Builds the tree and list panes inside a horizontal splitter and routes messages between them and
 * the main frame. The pane objects exist from the constructor on, so settings can be loaded before
 * Create makes the widgets. Messages reach OnMessage through the splitter's onEvent hook and are
 * passed on or handled here. The bar is kept as a share of the width: SetSplitterPos and dragging
 * renew it, OnResized only reads it. OnDestroy turns the bar back into pixels, which SaveSettings
 * writes.
 */
#include "app/splitter_view.h"

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QSplitterHandle>
#include <QtWidgets/QStyle>
#include <algorithm>
#include <optional>

#include "platform/details_dialogs.h"
#include "platform/message_payloads.h"
#include "platform/messages.h"
#include "platform/options_sheet.h"
#include "platform/window_widget.h"
#include "settings/settings_chain.h"
#include "settings/view_settings.h"

namespace {

QWidget* WidgetOf(CFrameWindowStuff* window) { return window ? window->GetHwnd() : nullptr; }

// The switchboard passes a message on as it came, payload and all.
void PostTo(QWidget* receiver, CMessageEvent& message) {
    // A null receiver drops the message, though OnMessage still reports it as handled.
    if (receiver) PostMessage(receiver, message.TakeMessage());
}

void SendTo(QWidget* receiver, CMessageEvent& message) {
    if (receiver) SendMessage(receiver, message.TakeMessage());
}

}  // namespace

CTavleroView::CTavleroView(QWidget** parentHandle) : m_phWndParent(parentHandle) {
    // The panes get the address of m_hWnd, since its value is still null here; Create fills it
    // before it creates their widgets.
    m_pList = CreateWindowObject(kListWindowId, &m_hWnd);
    m_pTree = CreateWindowObject(kTreeWindowId, &m_hWnd);
}

CTavleroView::~CTavleroView() {
    delete m_hWnd;  // a widget still alive is destroyed first, so the panes keep what they must
    m_pList.reset();
    m_pTree.reset();
    // A dialog that died with the view's widget has cleared its QPointer, so delete gets null and
    // does nothing.
    for (QPointer<QWidget>& dialog : m_detailsDialogs) delete dialog.data();
}

// The cast holds because Create assigns m_hWnd nothing but a QSplitter; null stays null.
QSplitter* CTavleroView::Splitter() const { return static_cast<QSplitter*>(m_hWnd); }

QWidget* CTavleroView::Create(QWidget* parent, const QRect* rect) {
    auto* splitter = new CWindowWidget<QSplitter>(Qt::Horizontal, parent);
    m_hWnd = splitter;
    splitter->setObjectName(QStringLiteral("view"));
    splitter->setOpaqueResize(
        splitter->style()->styleHint(QStyle::SH_Splitter_OpaqueResize, nullptr, splitter));
    if (rect && !rect->isEmpty()) splitter->setGeometry(*rect);
    splitter->onEvent = [this](QEvent* e) {
        if (e->type() != CMessageEvent::eventType()) return false;
        return OnMessage(*static_cast<CMessageEvent*>(e));
    };
    splitter->afterEvent = [this](QEvent* e) {
        // Resizes before the first Show are ignored, because the share does not yet stem from
        // m_nStartPos; SetSplitterPos derives it here from the real width.
        if (e->type() == QEvent::Show && m_bStartPending) {
            m_bStartPending = false;
            SetSplitterPos(m_nStartPos);
        } else if (e->type() == QEvent::Resize && !m_bStartPending) {
            OnResized();
        }
    };
    splitter->onDestroy = [this] { OnDestroy(); };

    // The list first, then the tree, which fills itself and tells the list what to show.
    QWidget* list = m_pList ? m_pList->Create(splitter, nullptr) : nullptr;
    if (list) splitter->addWidget(list);
    QWidget* tree = m_pTree ? m_pTree->Create(splitter, nullptr) : nullptr;
    // Index 0 puts the tree on the left although it is created second.
    if (tree) splitter->insertWidget(0, tree);
    if (tree) {
        if (list) QWidget::setTabOrder(tree, list);
        tree->setFocus();  // the window opens with the folders in hand
    }
    for (int i = 0; i < splitter->count(); ++i) splitter->setStretchFactor(i, i == 0 ? 0 : 1);

    // Dragging renews the share. setSizes does not emit this signal, so the moves made by
    // SetSplitterPos and OnResized do not come back here.
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter,
                     [this](int pos, int) { m_nProportionalPos = ShareFromPos(pos, Width()); });
    if (splitter->count() == 2) {
        // A double-click on the bar moves it to the middle.
        QSplitterHandle* bar = splitter->handle(1);
        bar->installEventFilter(new CEventFilter(bar, [this](QObject*, QEvent* e) {
            if (e->type() != QEvent::MouseButtonDblClick) return false;
            SetSplitterPos(Width() / 2);
            return true;
        }));
    }
    // On a first Create the share is still 0, so the bar waits at the left edge until Show.
    SetSplitterPos(PosFromShare(m_nProportionalPos, Width()));
    return m_hWnd;
}

SplitterMetrics CTavleroView::Metrics() const {
    // minPane and edge stay 0, so a pane may shrink to nothing: in a view of 800 with a bar of 4,
    // a wish of 900 becomes 796 and leaves the list 0.
    SplitterMetrics metrics;
    metrics.barWidth = Splitter()->handleWidth();
    return metrics;
}

int CTavleroView::Width() const { return m_hWnd ? m_hWnd->width() : 0; }

void CTavleroView::SetSplitterPos(int pos) {
    QSplitter* splitter = Splitter();
    if (!splitter || splitter->count() < 2) return;
    const SplitterMetrics metrics = Metrics();
    const int width = Width();
    // In a view narrower than the bar the clamp goes negative, such as -4 for width 0 and a bar of
    // 4; max lifts that to 0.
    const int clamped = std::max(0, ClampSplitterPos(pos, width, metrics));
    // The share comes from the clamped position: 140 of 800 gives 1750, which OnResized turns into
    // 175 at width 1000.
    m_nProportionalPos = ShareFromPos(clamped, width);
    splitter->setSizes({clamped, std::max(0, width - clamped - metrics.barWidth)});
}

int CTavleroView::SplitterPos() const {
    QSplitter* splitter = Splitter();
    // Without two panes there is no bar to measure, so the last stored position stands.
    if (!splitter || splitter->count() < 2) return m_xySplitterPos;
    return splitter->sizes().value(0);
}

void CTavleroView::OnResized() {
    // The left pane keeps its share of the width.
    QSplitter* splitter = Splitter();
    if (splitter->count() < 2) return;
    const SplitterMetrics metrics = Metrics();
    const int width = Width();
    const int pos =
        std::max(0, ClampSplitterPos(PosFromShare(m_nProportionalPos, width), width, metrics));
    // The share is not written back, or rounding would shift the bar: 1750 gives 2 pixels at width
    // 10, which would become 2000 and put the bar at 160 instead of 140 at width 800.
    splitter->setSizes({pos, std::max(0, width - pos - metrics.barWidth)});
}

void CTavleroView::OnDestroy() {
    // Must come before m_hWnd is cleared, since SplitterPos reads the live splitter.
    m_xySplitterPos = SplitterPos();
    // The hook captures this; without it, a message arriving later in the destruction no longer
    // reaches OnMessage.
    static_cast<CWindowWidget<QSplitter>*>(m_hWnd)->onEvent = nullptr;
    m_hWnd = nullptr;
}

void CTavleroView::SaveSettings(CIniFile& ini) {
    ViewSettings settings;
    // This value is renewed in OnDestroy, so the widget must be gone before saving or an older
    // position is written.
    settings.splitterPos = m_xySplitterPos;
    SaveViewChain(ini, SettingsSide(m_pList.get()), SettingsSide(m_pTree.get()), settings);
}

void CTavleroView::LoadSettings(const CIniFile& ini) {
    ViewSettings settings;
    LoadViewChain(ini, SettingsSide(m_pList.get()), SettingsSide(m_pTree.get()), settings);
    // The bar comes back where the user left it.
    m_nStartPos = settings.storedSplitterPos.value_or(kStartSplitterPos);
}

QWidget* CTavleroView::PaneUnderCursor() const {
    QWidget* tree = WidgetOf(m_pTree.get());
    if (tree && tree->isVisible()) {
        // QCursor::pos is in screen coordinates, so the tree's rectangle is mapped to them too.
        // Any position outside a visible tree counts as the list.
        const QRect screenRect(tree->mapToGlobal(QPoint(0, 0)), tree->size());
        if (PaneAt(screenRect, QCursor::pos()) == Pane::Tree) return tree;
    }
    return WidgetOf(m_pList.get());
}

bool CTavleroView::OnMessage(CMessageEvent& message) {
    QWidget* list = WidgetOf(m_pList.get());
    QWidget* tree = WidgetOf(m_pTree.get());
    // Read afresh for each message, because the parent's handle can change during the view's life.
    QWidget* frame = m_phWndParent ? *m_phWndParent : nullptr;
    switch (message.message()) {
        case UWM_ADDFILES:
        case UWM_SELECTALL:
        case UWM_RENAME:
        case UWM_DELETE:
        case UWM_EXPORT:
        case UWM_ANALYSESPECTRUM:
            PostTo(list, message);
            return true;
        case UWM_SUBFOLDERS:
            PostTo(list, message);
            return true;
        case UWM_STOPSCAN:
            SendTo(list, message);
            return true;
        case UWM_REFRESH:
        case UWM_CLIPBOARD:
            // The pane is chosen when the message is handled, so the cursor's position at that
            // moment counts.
            PostTo(PaneUnderCursor(), message);
            return true;
        case UWM_SETSTATUSTEXT:
        case UWM_ANIMATE:
        case UWM_PROGRESS:
        case UWM_SUBFOLDERSSTATE:
            PostTo(frame, message);
            return true;
        case UWM_FOLDERSELECTED:
            // The list's answer becomes the result of the original message, so the tree's notice
            // carries back what the list returned.
            if (std::optional<FolderSelectedNotice> selected = message.Take<FolderSelectedNotice>();
                selected && list)
                message.setResult(
                    SendMessage(list, FillFolderRequest{std::move(selected->folder)}));
            return true;
        case UWM_SELECTFOLDER:
            SendTo(tree, message);
            return true;
        case UWM_SWITCHPANE: {
            QWidget* focus = QApplication::focusWidget();
            // Focus may sit in a child widget of the tree, hence isAncestorOf. Focus elsewhere, or
            // nowhere, leads to the tree.
            const bool treeHasFocus = tree && focus && (focus == tree || tree->isAncestorOf(focus));
            if (QWidget* target = treeHasFocus ? list : tree) target->setFocus(Qt::TabFocusReason);
            return true;
        }
        case UWM_SHOWDETAILS:
            OnShowDetails(message);
            return true;
        case UWM_DETAILSCLOSED:
            if (const DetailsClosedNotice* closed = message.Peek<DetailsClosedNotice>())
                OnDetailsClosed(closed->dialog);
            return true;
        case UWM_OPTIONS:
            OnOptions();
            return true;
        default:
            return false;
    }
}

void CTavleroView::OnShowDetails(CMessageEvent& message) {
    std::optional<DetailsRequest> request = message.Take<DetailsRequest>();
    const DetailsDialogMaker& maker = GetDetailsDialogMaker();
    if (!request || !maker || !m_hWnd) return;  // the request is freed here
    if (QWidget* dialog = maker(m_hWnd, std::move(*request))) m_detailsDialogs.emplace_back(dialog);
}

void CTavleroView::OnDetailsClosed(const QWidget* dialog) {
    auto it =
        std::find_if(m_detailsDialogs.begin(), m_detailsDialogs.end(),
                     [dialog](const QPointer<QWidget>& open) { return open.data() == dialog; });
    // The pointer is only compared up to here, so a notice for a dialog already removed from the
    // vector is ignored.
    if (it == m_detailsDialogs.end()) return;
    // Copied out first, because erase invalidates the iterator.
    QWidget* known = it->data();
    m_detailsDialogs.erase(it);
    // The dialog may still be inside its own handler when it tells us; it goes once that returns.
    known->deleteLater();
}

void CTavleroView::OnOptions() {
    if (const OptionsSheetRunner& run = GetOptionsSheetRunner(); run && m_hWnd)
        run(m_hWnd, SettingsSide(m_pList.get()), SettingsSide(m_pTree.get()));
}
