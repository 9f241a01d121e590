/*
 * Builds and runs the main window round a separately created view. Create makes the window and
 * installs its event hook, then fills menus, toolbar and status bar from the command tables before
 * the view is created and the window shown. A triggered action comes to OnCommand, which handles
 * the frame's own commands and posts the rest to the view as requests; messages for the frame
 * arrive in OnMessage. m_actions links the parts by command id, and m_placement carries the
 * window's position from the settings, through move and resize events, back to the settings.
 */
#include "app/main_frame.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QKeySequence>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include "about/about_texts.h"
#include "app/about_box.h"
#include "app/busy_indicator.h"
#include "app/command_table.h"
#include "app/help_address.h"
#include "engine/log.h"
#include "platform/command_ids.h"
#include "platform/message_payloads.h"
#include "platform/platform_services.h"
#include "platform/runtime/app_paths.h"
#include "platform/shell_services.h"
#include "platform/version_title.h"
#include "platform/window_widget.h"
#include "settings/mainframe_settings.h"
#include "settings/settings_chain.h"

#ifndef TAVLERO_DONATION_URL
#define TAVLERO_DONATION_URL ""
#endif

namespace {

using MainWindow = CWindowWidget<QMainWindow>;

QRect ToQRect(const WindowRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// WindowRect's right and bottom lie one past the last pixel: left 100 and width 800 give right
// 900, where QRect::right() would say 899.
WindowRect ToWindowRect(const QRect& r) {
    return WindowRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A remembered rectangle the window can really take: a usable size, and on a screen that exists
// now.
QRect UsableGeometry(const WindowRect& remembered) {
    // The edges come from the settings file: their difference may not fit an int.
    const long long width = static_cast<long long>(remembered.right) - remembered.left;
    // Widened before subtracting: right 2000000000 and left -2000000000 differ by 4000000000, more
    // than an int holds.
    const long long height = static_cast<long long>(remembered.bottom) - remembered.top;
    const bool sized =
        width > 0 && height > 0 && width <= QWIDGETSIZE_MAX && height <= QWIDGETSIZE_MAX;
    // An unusable size is replaced by a default WindowRect before ToQRect computes with it.
    QRect rect = ToQRect(sized ? remembered : WindowRect{});
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect)) return rect;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect available = primary->availableGeometry();
        // With a saved left of 2500 and a single 1920-wide screen at 0, the window moves to the
        // corner of that screen's available area and keeps its size.
        rect.moveTopLeft(available.topLeft());
    }
    return rect;
}

bool IsNormalState(const QWidget* window) {
    return !(window->windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The toolbar's images, in the order of its buttons.
const char* const kToolbarImages[] = {"export", "cut",        "copy",    "paste", "refresh",
                                      "stop",   "subfolders", "options", "about"};

// index counts buttons without separators and must stay below the nine names above. Files that do
// not exist are skipped, so with neither present the icon stays null, which BuildToolbar tests
// for.
QIcon ToolbarImage(int index) {
    QIcon icon;
    const QString name = QString::fromLatin1(kToolbarImages[index]);
    for (const QString& file : {QStringLiteral(":/toolbar/%1.png").arg(name),
                                QStringLiteral(":/toolbar/%1@2x.png").arg(name)})
        if (QFile::exists(file)) icon.addFile(file);
    return icon;
}

// The frame's texts from its tables (app/command_table.cpp), in the interface's language.
QString FrameText(const char* text) { return QCoreApplication::translate("MainFrame", text); }

// A command's status bar prompt and tooltip, split as StatusPrompt and ToolTip split them.
struct CommandTexts {
    QString prompt, tip;
};
CommandTexts CommandTextsOf(int id) {
    // Translated whole, then split: the catalogue key is the full text with its line break, and
    // half of it would not be found.
    const QString text = FrameText(CommandText(id).c_str());
    return {text.section(QLatin1Char('\n'), 0, 0), text.section(QLatin1Char('\n'), 1)};
}

}  // namespace

CMainFrame::CMainFrame(QWidget** /*parentHandle*/) {
    // The view object comes first because LoadSettings hands it to the settings chain. It gets the
    // address of m_hWnd, as Create makes the window later.
    m_pView = CreateWindowObject(kViewWindowId, &m_hWnd);
    LoadSettingsFrom(SettingsFilePath(), *this);
}

CMainFrame::~CMainFrame() {
    delete m_hWnd;  // a window still open is destroyed first, so every pane keeps what it must
    // Saving needs the view object and must follow the window's end, so the view is released last.
    // If the window was closed earlier, OnDestroy has left m_hWnd null and the delete above does
    // nothing.
    SaveSettingsTo(SettingsFilePath(), *this);
    m_pView.reset();
}

QMainWindow* CMainFrame::Window() const { return static_cast<QMainWindow*>(m_hWnd); }

// Saves what m_placement holds, not the window's current geometry: when the destructor calls this,
// the window is gone.
void CMainFrame::SaveSettings(CIniFile& ini) {
    MainFrameSettings settings;
    const WindowRect& rc = m_placement.m_rcWindow;
    settings.left = rc.left;
    settings.top = rc.top;
    settings.right = rc.right;
    settings.bottom = rc.bottom;
    settings.maximize = m_placement.m_nMaximize;
    SaveMainFrameChain(ini, SettingsSide(m_pView.get()), settings);
}

void CMainFrame::LoadSettings(const CIniFile& ini) {
    MainFrameSettings settings;
    LoadMainFrameChain(ini, SettingsSide(m_pView.get()), settings);
    m_placement.m_rcWindow =
        WindowRect{settings.left, settings.top, settings.right, settings.bottom};
    m_placement.m_nMaximize = settings.maximize;
}

QWidget* CMainFrame::Create(QWidget* /*parent*/, const QRect* /*rect*/) {
    Log(g_strVersionTitle);
    // Where the window goes, as loaded: what happens on the way may change the members.
    const WindowRect startRect = m_placement.m_rcWindow;
    const int startMaximized = m_placement.m_nMaximize;

    auto* window = new MainWindow();
    // Set before the Build steps, which reach the window through Window().
    m_hWnd = window;
    window->setObjectName(QStringLiteral("mainFrame"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromUtf8(kMainCaption));
    window->setContextMenuPolicy(
        Qt::PreventContextMenu);  // the bars are not the user's to hide from there
    window->onEvent = [this](QEvent* e) {
        if (e->type() == CMessageEvent::eventType())
            return OnMessage(*static_cast<CMessageEvent*>(e));
        return OnPlacementEvent(e);
    };
    window->onDestroy = [this] { OnDestroy(); };

    // The order matters: the toolbar looks its actions up in m_actions, and OnMessage uses the
    // busy indicator and the progress widgets without a null check, so the bars exist before the
    // view is created.
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();

    if (m_pView) {
        if (QWidget* view = m_pView->Create(window, nullptr)) window->setCentralWidget(view);
    }

    // Set before showing, so a maximized window has a normal geometry to return to.
    window->setGeometry(UsableGeometry(startRect));
    if (startMaximized)
        window->showMaximized();
    else
        window->show();
    return m_hWnd;
}

void CMainFrame::BuildMenus() {
    QMainWindow* window = Window();
    // Makes a command's action, enters it in m_actions, where the toolbar and the key tables look
    // it up, and routes its trigger to OnCommand with the id. The window is both the action's
    // parent and the connection's context, so both end with it.
    auto makeAction = [&](int id, const QString& text) {
        auto* action = new QAction(text, window);
        action->setIconVisibleInMenu(false);  // the images belong to the toolbar, not to the menus
        const CommandTexts texts = CommandTextsOf(id);
        action->setStatusTip(texts.prompt);
        if (!texts.tip.isEmpty()) action->setToolTip(texts.tip);
        QObject::connect(action, &QAction::triggered, window, [this, id] { OnCommand(id); });
        m_actions[id] = action;
        return action;
    };

    for (const MenuDesc& desc : MainMenu()) {
        QMenu* menu = window->menuBar()->addMenu(FrameText(desc.title));
        for (const MenuEntry& entry : desc.entries) {
            if (entry.id == 0)
                menu->addSeparator();
            else
                menu->addAction(makeAction(entry.id, FrameText(entry.text)));
        }
    }
    // Commands with no menu item: the toolbar's stop button, the pane switch keys, the logging
    // switch.
    for (int id : {ID_STOP_SCAN, ID_SWITCH_PANE, ID_SWITCH_PANE_BACK, ID_LOGGING}) {
        const CommandTexts texts = CommandTextsOf(id);
        QAction* action = makeAction(id, texts.tip.isEmpty() ? texts.prompt : texts.tip);
        // A shortcut works only when its action belongs to a widget. These are in no menu, so the
        // window itself holds them, and Esc still works with the toolbar hidden.
        window->addAction(action);
    }
    for (const auto* table : {&KeyBindings(), &DesktopKeyBindings()}) {
        for (const KeyBinding& binding : *table) {
            // at throws for an id without an action, so this loop follows both loops that create
            // them.
            QAction* action = m_actions.at(binding.id);
            action->setShortcut(QKeySequence(QString::fromLatin1(binding.keys)));
            action->setShortcutContext(Qt::WindowShortcut);
        }
    }

    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_LOGGING, ID_VIEW_SUBFOLDERS})
        m_actions.at(id)->setCheckable(true);
    m_actions.at(ID_VIEW_TOOLBAR)->setChecked(true);
    m_actions.at(ID_VIEW_STATUS_BAR)->setChecked(true);
    m_actions.at(ID_LOGGING)->setChecked(g_bLogging != 0);
    // Without a real address set by the build there is nowhere to send the user: no item at all.
    const bool donationPage = IsConfiguredAddress(TAVLERO_DONATION_URL);
    m_actions.at(ID_HELP_DONATE)->setEnabled(donationPage);
    m_actions.at(ID_HELP_DONATE)->setVisible(donationPage);
}

void CMainFrame::BuildToolbar() {
    QMainWindow* window = Window();
    m_pToolBar = new QToolBar(QCoreApplication::translate("MainFrame", "Barre d'outils"), window);
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setIconSize(QSize(18, 20));
    int image = 0;
    for (int id : ToolbarButtons()) {
        if (id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* action = m_actions.at(id);
        // image advances for buttons only: entry 1 of the table is a separator, so cut, entry 2,
        // takes image 1.
        const QIcon icon = ToolbarImage(image++);
        if (!icon.isNull()) action->setIcon(icon);  // without images the buttons show their names
        m_pToolBar->addAction(action);
    }
    window->addToolBar(Qt::TopToolBarArea, m_pToolBar);

    // The animation sits on the toolbar's row but stays when the toolbar is hidden.
    m_pBusyBar = new QToolBar(QCoreApplication::translate("MainFrame", "Activité"), window);
    m_pBusyBar->setObjectName(QStringLiteral("busyBar"));
    m_pBusyBar->setMovable(false);
    m_pBusyBar->setFloatable(false);
    m_pBusy = new CBusyIndicator(m_pBusyBar);
    m_pBusyBar->addWidget(m_pBusy);
    window->addToolBar(Qt::TopToolBarArea, m_pBusyBar);
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = Window()->statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    m_pStatusPanes[0] = new QLabel(FrameText(kIdleStatusText), bar);
    m_pStatusPanes[0]->setFixedWidth(200);
    m_pStatusPanes[1] = new QLabel(bar);
    // Plain text, so a file name with < in it is not taken for markup.
    for (QLabel* pane : m_pStatusPanes) pane->setTextFormat(Qt::PlainText);
    bar->addWidget(m_pStatusPanes[0]);
    bar->addWidget(m_pStatusPanes[1], 1);
    // A fill or a pass over the rows: how far it is and which file it reads; hidden otherwise.
    m_pProgressFile = new QLabel(bar);
    m_pProgressFile->setObjectName(QStringLiteral("scanProgressFile"));
    m_pProgressFile->setTextFormat(Qt::PlainText);
    m_pProgressFile->setMaximumWidth(320);
    m_pProgress = new QProgressBar(bar);
    m_pProgress->setObjectName(QStringLiteral("scanProgress"));
    // With 50 of 200 done this reads "50 / 200 (25 %)".
    m_pProgress->setFormat(QStringLiteral("%v / %m (%p %)"));
    m_pProgress->setMaximumWidth(220);
    // Permanent widgets stay in view while a status tip temporarily covers the panes on the left.
    bar->addPermanentWidget(m_pProgressFile);
    bar->addPermanentWidget(m_pProgress);
    ShowProgress(ProgressNotice{});
}

void CMainFrame::ShowProgress(const ProgressNotice& progress) {
    const bool running = progress.total > 0;
    m_pProgress->setVisible(running);
    m_pProgressFile->setVisible(running);
    // Returns before setRange, because a range of 0 to 0 turns QProgressBar into its endless busy
    // display.
    if (!running) return;
    // Range before value: QProgressBar ignores a value outside its current range, so 300 would be
    // lost while the old maximum was still 10.
    m_pProgress->setRange(0, progress.total);
    m_pProgress->setValue(progress.done);
    const QString file = QString::fromUtf8(progress.file);
    m_pProgressFile->setToolTip(file);
    // 320 is also the label's maximum width set in BuildStatusBar; the tooltip keeps the full
    // name.
    m_pProgressFile->setText(m_pProgressFile->fontMetrics().elidedText(file, Qt::ElideMiddle, 320));
}

// Gives null for an unknown id, where the direct m_actions.at calls throw.
QAction* CMainFrame::Action(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QLabel* CMainFrame::StatusPane(int index) const {
    return index == 0 || index == 1 ? m_pStatusPanes[index] : nullptr;
}

bool CMainFrame::PreTranslateMessage(QEvent* event) {
    // The keys of the frame are matched by Qt's shortcut map before any widget sees them; the view
    // is still offered the event.
    return m_pView && m_pView->PreTranslateMessage(event);
}

void CMainFrame::OnCommand(int id) {
    QMainWindow* window = Window();
    switch (id) {
        case ID_FILE_EXPORT:
            PostToView(ExportRequest{});
            break;
        case ID_APP_EXIT:
            // Queued, so the window closes from the event loop after this handler has returned,
            // not in the middle of its own action's signal.
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
            break;
        case ID_EDIT_CUT:
        case ID_EDIT_COPY:
        case ID_EDIT_PASTE:
            PostToView(ClipboardRequest{id});
            break;
        case ID_EDIT_DELETE:
            PostToView(DeleteRequest{});
            break;
        case ID_EDIT_RENAME:
            PostToView(RenameRequest{});
            break;
        case ID_EDIT_SELECT_ALL:
            PostToView(SelectAllRequest{true});
            break;
        case ID_EDIT_DESELECT:
            PostToView(SelectAllRequest{false});
            break;
        case ID_EDIT_SPECTRUM:
            PostToView(AnalyseSpectrumRequest{});
            break;
        case ID_VIEW_TOOLBAR: {
            // isHidden tells whether the bar itself was hidden, whatever the window's state. A
            // checkable action has already flipped its mark when it triggers; setChecked makes the
            // mark follow the bar.
            const bool show = m_pToolBar->isHidden();
            m_pToolBar->setVisible(show);
            m_actions.at(ID_VIEW_TOOLBAR)->setChecked(show);
            break;
        }
        case ID_VIEW_STATUS_BAR: {
            QStatusBar* bar = window->statusBar();
            const bool show = bar->isHidden();
            bar->setVisible(show);
            m_actions.at(ID_VIEW_STATUS_BAR)->setChecked(show);
            break;
        }
        case ID_VIEW_REFRESH:
            PostToView(RefreshRequest{});
            break;
        case ID_STOP_SCAN:
            PostToView(StopScanRequest{});
            break;
        case ID_VIEW_SUBFOLDERS:
            // The action flipped its mark before triggering, so isChecked is already the new
            // choice.
            PostToView(SubfoldersRequest{m_actions.at(ID_VIEW_SUBFOLDERS)->isChecked()});
            break;
        case ID_OPTIONS:
            PostToView(OptionsRequest{});
            break;
        case ID_HELP_DOCUMENTS:
            PlatformServices().OpenUrl(HelpDocumentToOpen(ExecutablePath()));
            break;
        case ID_HELP_DONATE:
            PlatformServices().OpenUrl(QUrl(QString::fromUtf8(TAVLERO_DONATION_URL)));
            break;
        case ID_APP_ABOUT:
            ShowAboutBox(QApplication::activeWindow() ? QApplication::activeWindow() : window);
            break;
        case ID_SWITCH_PANE:
        case ID_SWITCH_PANE_BACK:
            PostToView(SwitchPaneRequest{});
            break;
        case ID_LOGGING:
            g_bLogging = g_bLogging ? 0 : 1;
            m_actions.at(ID_LOGGING)->setChecked(g_bLogging != 0);
            break;
        default:
            break;
    }
}

// Returns true for the four messages it knows, even when no payload comes out of them, and false
// for others.
bool CMainFrame::OnMessage(CMessageEvent& message) {
    switch (message.message()) {
        case UWM_SETSTATUSTEXT: {
            std::optional<StatusTextNotice> notice = message.Take<StatusTextNotice>();
            // Only the low byte names the pane: 0x101 means pane 1. A number other than 0 or 1
            // gives a null pane and the text is dropped.
            if (QLabel* pane = notice ? StatusPane(static_cast<int>(notice->pane & 0xff)) : nullptr)
                pane->setText(QString::fromUtf8(notice->text));
            return true;
        }
        case UWM_PROGRESS:
            if (const ProgressNotice* progress = message.Peek<ProgressNotice>())
                ShowProgress(*progress);
            return true;
        case UWM_SUBFOLDERSSTATE:
            // setChecked does not emit triggered, so this sends no SubfoldersRequest back to the
            // view.
            if (const SubfoldersState* state = message.Peek<SubfoldersState>())
                m_actions.at(ID_VIEW_SUBFOLDERS)->setChecked(state->include);
            return true;
        case UWM_ANIMATE:
            if (const AnimateRequest* animate = message.Peek<AnimateRequest>()) {
                if (animate->play)
                    m_pBusy->Play();
                else
                    m_pBusy->Stop();
            }
            return true;
        default:
            return false;
    }
}

// Only observes: it returns false for each event, even those it acts on.
bool CMainFrame::OnPlacementEvent(QEvent* event) {
    QMainWindow* window = Window();
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Taken a moment later: a window manager that maximizes may resize before it says so.
            if (window->isVisible() && IsNormalState(window) && !m_bCapturePending) {
                // One pending capture serves a whole burst of move and resize events.
                m_bCapturePending = true;
                QTimer::singleShot(0, window, [this] { CaptureNormalGeometry(); });
            }
            break;
        case QEvent::WindowStateChange: {
            const Qt::WindowStates state = window->windowState();
            // Tested first, as a maximized window keeps that flag while minimized; minimizing
            // leaves m_placement as it is.
            if (state & Qt::WindowMinimized) break;
            if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
                m_placement.OnSize(SizeKind::Maximized, ToWindowRect(window->geometry()));
            } else if (auto back = m_placement.OnSize(SizeKind::Restored,
                                                      ToWindowRect(window->geometry()))) {
                // The return to normal may yield a rectangle to restore; without one the geometry
                // stays as it is.
                window->setGeometry(ToQRect(*back));
            }
            break;
        }
        default:
            break;
    }
    return false;
}

void CMainFrame::CaptureNormalGeometry() {
    // Cleared before the test, so later moves are scheduled again even if this capture is dropped.
    m_bCapturePending = false;
    QMainWindow* window = Window();
    // Tested again because the state may have changed since the event: a maximized geometry must
    // not be stored as the normal one.
    if (window && window->isVisible() && IsNormalState(window))
        m_placement.OnMovingOrSizing(ToWindowRect(window->geometry()));
}

void CMainFrame::OnDestroy() {
    // Stops further events of the dying window from reaching OnMessage and OnPlacementEvent. It
    // has to come before m_hWnd is cleared, as it goes through that pointer.
    static_cast<MainWindow*>(m_hWnd)->onEvent = nullptr;
    m_hWnd = nullptr;
}
