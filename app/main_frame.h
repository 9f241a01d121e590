#pragma once
// The top-level window: menus, toolbar, busy animation, status bar and the splitter view. It turns
// every command into its own action or a message to the view, shows the list's status texts and
// animation, remembers its place, and carries the whole settings chain at start-up and exit.

#include <map>
#include <memory>

#include "app/window_placement.h"
#include "platform/messages.h"
#include "platform/window_factory.h"
#include "settings/window_with_settings.h"

class CBusyIndicator;
class CMessageEvent;
class QAction;
class QLabel;
class QMainWindow;
class QProgressBar;
struct ProgressNotice;
class QToolBar;

class CMainFrame : public CFrameWindowStuffImpl<CMainFrame>,
                   public CWindowWithSettings,
                   public CCreator<CMainFrame, kMainFrameWindowId> {
public:
    // Creates the view object and loads the settings; no window exists yet.
    explicit CMainFrame(QWidget** parentHandle);
    // Saves the settings from what the windows kept, then deletes the view.
    ~CMainFrame() override;

    QWidget* Create(QWidget* parent, const QRect* rect) override;
    bool PreTranslateMessage(QEvent* event) override;

    void SaveSettings(CIniFile& ini) override;
    void LoadSettings(const CIniFile& ini) override;

    // The action of a command id (null for an unknown id).
    QAction* Action(int id) const;
    QLabel* StatusPane(int index) const;
    CBusyIndicator* BusyIndicator() const { return m_pBusy; }
    CFrameWindowStuff* View() const { return m_pView.get(); }

    const CWindowPlacement& Placement() const { return m_placement; }

private:
    // The widget, null before Create and after its destruction; GetHwnd() reads it.
    QWidget* m_hWnd = nullptr;
    friend class CFrameWindowStuffImpl<CMainFrame>;

    QMainWindow* Window() const;
    void OnCommand(int id);
    bool OnMessage(CMessageEvent& message);
    bool OnPlacementEvent(QEvent* event);
    void CaptureNormalGeometry();
    void OnDestroy();
    template <class P>
    void PostToView(P payload) {
        if (QWidget* view = m_pView ? m_pView->GetHwnd() : nullptr)
            PostMessage(view, std::move(payload));
    }
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void ShowProgress(const ProgressNotice& progress);

    std::unique_ptr<CFrameWindowStuff> m_pView;
    CWindowPlacement m_placement;
    std::map<int, QAction*> m_actions;
    QToolBar* m_pToolBar = nullptr;
    QToolBar* m_pBusyBar = nullptr;
    CBusyIndicator* m_pBusy = nullptr;
    QLabel* m_pStatusPanes[2] = {nullptr, nullptr};
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pProgressFile = nullptr;
    bool m_bCapturePending = false;
};
