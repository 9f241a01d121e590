#pragma once
// The details window of one audio file: eleven attribute rows, eight flags and three bar charts
// (frames per bitrate, granules per block type, frames per joint-stereo mode). Modeless and
// resizable; when it was not given a complete result it scans the file on a worker of its own.
// A second tab holds the LAME tag and integrity section; a third shows the file's spectrogram,
// decoded by the same worker after its scan (or, for a given result, once the tab is opened).

#include <QtWidgets/QDialog>
#include <memory>
#include <string>
#include <vector>

#include "details/details_content.h"
#include "details/details_thread.h"
#include "engine/integrity_report.h"
#include "engine/mp3_result.h"

class CHistogram;
class CSpectrumPage;
class QTabBar;
class QCheckBox;
class QLabel;
class QGroupBox;
class QPushButton;
class QTreeWidget;

class CInfoDlg : public QDialog {
public:
    enum Tab { kDetailsTab, kIntegrityTab, kSpectrumTab };  // in the tab bar's order

    // result: a complete record to show at once, or null to scan the file. owner: the view, told
    // with UWM_DETAILSCLOSED when the dialog has closed (it deletes the dialog then). integrity:
    // the report beside a given result, if there is one.
    CInfoDlg(std::string path, const Mp3Result* result, QWidget* owner,
             const IntegrityReport* integrity = nullptr);
    ~CInfoDlg() override;

    const std::string& Path() const { return m_strPath; }
    const Mp3Result& Result() const { return m_result; }
    const CDetailsThread& Worker() const { return m_thread; }
    bool ShowsStereo() const { return m_bShowStereo; }

    QTreeWidget* List() const { return m_hList; }
    CHistogram* BitrateChart() const { return m_histBitrate; }
    CHistogram* BlockChart() const { return m_histBlock; }
    CHistogram* StereoChart() const { return m_histStereo; }
    QLabel* StereoCaption() const { return m_stereoCaption; }
    QGroupBox* InfoGroup() const { return m_group; }
    const std::vector<QCheckBox*>& Flags() const { return m_flags; }
    QGroupBox* IntegrityGroup() const { return m_integrityGroup; }
    QTreeWidget* IntegrityList() const { return m_integrityList; }
    QTabBar* Tabs() const { return m_tabs; }
    CSpectrumPage* SpectrumPage() const { return m_spectrumPage; }

    void CopyInfo();
    void done(int r) override;
    // The size it opens at, which is also its least: the pages are placed by hand.
    QSize sizeHint() const override { return m_startClient; }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Placed {
        QWidget* widget;
        QRect start;
        bool right;  // follows the client width as well as the height
    };
    void Place(QWidget* w, int x, int y, int cx, int cy);
    void ShowResult();
    void TintRows();  // the attribute list's even rows, for the palette as it is now
    void ShowIntegrity(const IntegrityReport& report);
    void ShowIntegrityPlaceholder(const char* text);
    void LayoutHistograms();
    void FitColumns();
    void HandBack();  // tells the view the dialog has gone (or deletes itself without one)
    void ShowPage(int index);
    void PlacePages();

    std::string m_strPath;
    Mp3Result m_result{};
    bool m_bHaveResult = false;
    bool m_bShowStereo = true;
    bool m_closed = false;
    QWidget* m_hNotify;
    CDetailsThread m_thread;
    int m_lowpassHz = 0;  // of a given result's LAME tag, for its spectrum

    QTreeWidget* m_hList = nullptr;
    CHistogram* m_histBitrate = nullptr;
    CHistogram* m_histBlock = nullptr;
    CHistogram* m_histStereo = nullptr;
    QLabel* m_blockCaption = nullptr;
    QLabel* m_stereoCaption = nullptr;
    QGroupBox* m_group = nullptr;
    std::vector<QCheckBox*> m_flags;
    QGroupBox* m_integrityGroup = nullptr;
    QTreeWidget* m_integrityList = nullptr;
    QTabBar* m_tabs = nullptr;
    QWidget* m_mainPage = nullptr;       // the attributes and charts
    QWidget* m_integrityPage = nullptr;  // the integrity section, filling it
    CSpectrumPage* m_spectrumPage = nullptr;
    std::vector<Placed> m_moving;
    QSize m_startClient;
    double m_dluX = 1.5, m_dluY = 1.625;
};
