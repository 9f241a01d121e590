#pragma once
// Stands in the view's right pane in the frame and view tests, in place of the file list window:
// it is created under the list's id, records the messages the view routes to the list, names the
// folder it was asked to show with the .mp3 files in it, and keeps the list's settings group as
// it found it.

#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/window_factory.h"
#include "settings/list_settings.h"
#include "settings/window_with_settings.h"

class CMessageEvent;
struct TVItemData;

class CListPlaceholder : public CFrameWindowStuffImpl<CListPlaceholder>,
                         public CWindowWithSettings,
                         public CCreator<CListPlaceholder, kListWindowId> {
public:
    explicit CListPlaceholder(QWidget** parentHandle);
    ~CListPlaceholder() override;

    QWidget* Create(QWidget* parent, const QRect* rect) override;
    void SaveSettings(CIniFile& ini) override;
    void LoadSettings(const CIniFile& ini) override;

    // What it was last told, for a look from outside.
    const std::string& Folder() const { return m_folder; }
    const std::vector<std::string>& Files() const { return m_files; }
    struct Received {
        int message;
        int argument;  // a clipboard command, 1 or 0 for select all or none; else 0
    };
    const std::vector<Received>& ReceivedMessages() const { return m_received; }

private:
    // The widget, null before Create and after its destruction; GetHwnd() reads it.
    QWidget* m_hWnd = nullptr;
    friend class CFrameWindowStuffImpl<CListPlaceholder>;

    bool OnMessage(CMessageEvent& message);
    void Show();

    QWidget** m_phWndParent;
    std::string m_folder;
    std::vector<std::string> m_files;
    std::vector<Received> m_received;
    ListSettings m_settings;  // carried through unchanged
    ColumnWidths m_columnWidths{};
};
