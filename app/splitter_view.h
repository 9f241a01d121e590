#pragma once
// The main frame's client window: a splitter with the folder tree on the left and the file list on
// the right, and the switchboard between them and the main frame. It also owns the open details
// dialogs and starts the options sheet.

#include <QtCore/QPointer>
#include <memory>
#include <vector>

#include "app/pane_routing.h"
#include "app/splitter_layout.h"
#include "platform/window_factory.h"
#include "settings/window_with_settings.h"

class CMessageEvent;
class QSplitter;
class QWidget;

class CTavleroView : public CFrameWindowStuffImpl<CTavleroView>,
                     public CWindowWithSettings,
                     public CCreator<CTavleroView, kViewWindowId> {
public:
    explicit CTavleroView(QWidget** parentHandle);
    ~CTavleroView() override;

    QWidget* Create(QWidget* parent, const QRect* rect) override;

    void SaveSettings(CIniFile& ini) override;
    void LoadSettings(const CIniFile& ini) override;

    // The bar's distance from the left edge, clamped as the splitter clamps it.
    void SetSplitterPos(int pos);
    int SplitterPos() const;

    // The panes' window objects (null when missing) and the open details dialogs, oldest first.
    CFrameWindowStuff* List() const { return m_pList.get(); }
    CFrameWindowStuff* Tree() const { return m_pTree.get(); }
    const std::vector<QPointer<QWidget>>& DetailsDialogs() const { return m_detailsDialogs; }

    int m_xySplitterPos = 180;  // the bar's position when the window was destroyed

private:
    // The widget, null before Create and after its destruction; GetHwnd() reads it.
    QWidget* m_hWnd = nullptr;
    friend class CFrameWindowStuffImpl<CTavleroView>;

    QSplitter* Splitter() const;
    bool OnMessage(CMessageEvent& message);
    void OnDestroy();
    void OnResized();
    void OnShowDetails(CMessageEvent& message);
    void OnDetailsClosed(const QWidget* dialog);
    void OnOptions();
    QWidget* PaneUnderCursor() const;
    SplitterMetrics Metrics() const;
    int Width() const;

    QWidget** m_phWndParent;
    std::unique_ptr<CFrameWindowStuff> m_pList;
    std::unique_ptr<CFrameWindowStuff> m_pTree;
    std::vector<QPointer<QWidget>>
        m_detailsDialogs;        // owned; QPointer because they die with the view's widget
    int m_nProportionalPos = 0;  // the left pane's share of the width, in 1/10000
    static constexpr int kStartSplitterPos = 140;
    int m_nStartPos = kStartSplitterPos;  // where the bar goes when the window is first shown
    bool m_bStartPending = true;          // the bar waits for the window's real width
};
