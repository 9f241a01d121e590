#pragma once
// "Affichage des Colonnes": column titles dragged between the available and the used list.
// Declared here so tests can drive the drag by its steps.

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QListWidget>

#include "options/insert_mark.h"
#include "options/option_values.h"
#include "options/options_sheet.h"

struct CPropListColumns;

class CColumnsPage : public COptionsPage {
public:
    explicit CColumnsPage(CPropListColumns& values);

    QListWidget* Available() const { return m_available; }
    QListWidget* Used() const { return m_used; }
    const InsertMark& AvailableMark() const { return m_markAvailable; }
    const InsertMark& UsedMark() const { return m_markUsed; }

    // The drag, at global cursor positions.
    void BeginDrag(QListWidget* from);
    void DragMove(const QPoint& globalPos);
    void DragEnd(const QPoint& globalPos);
    bool Dragging() const { return m_dragFrom != nullptr; }

    // Where a global position falls in a list.
    static ListHit HitTest(const QListWidget* list, const QPoint& globalPos);

    void OnApply() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class CMarkLayer;
    void UpdateMark(InsertMark& mark, const QPoint& globalPos);
    void EraseMark(InsertMark& mark);
    static std::vector<std::string> Titles(const QListWidget* list);
    static void SetTitles(QListWidget* list, const std::vector<std::string>& titles, int selected);
    static void FitColumn(QListWidget* list);

    CPropListColumns& m_values;
    QListWidget* m_available;
    QListWidget* m_used;
    QCheckBox* m_autosize;
    CMarkLayer* m_layer;
    InsertMark m_markAvailable;
    InsertMark m_markUsed;
    QListWidget* m_dragFrom = nullptr;
    QListWidget* m_pressedIn = nullptr;
    QPoint m_pressAt;
};
