#pragma once
// The options sheet: a modal dialog with one tab per page, OK and Cancel. On OK every page that
// was shown at least once takes its controls back into its values; a page never refuses.

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <vector>

class QDialogButtonBox;
class QTabWidget;

// One page of the sheet. It fills its controls when it is made and reads them in OnApply.
class COptionsPage : public QWidget {
public:
    using QWidget::QWidget;
    virtual void OnApply() = 0;
    bool WasShown() const { return m_bShown; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bShown = false;
};

class COptionsSheet : public QDialog {
public:
    explicit COptionsSheet(QWidget* parent = nullptr);

    // Takes the page; its tab shows the page's window title.
    void AddPage(COptionsPage* page);
    int PageCount() const;
    COptionsPage* Page(int index) const;
    QTabWidget* Tabs() const { return m_tabs; }

    // Applies the pages shown, then closes with the OK result.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* m_tabs;
    QDialogButtonBox* m_buttons;
    std::vector<COptionsPage*> m_pages;
    bool m_bPlaced = false;
};
