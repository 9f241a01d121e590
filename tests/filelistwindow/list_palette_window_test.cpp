// The list as painted in a light and in dark palettes: every cell's text read from the pixels
// against its own background, the light palette's colours as they always were, the grade's word
// in the quality cell and its colour kept as a band on a selected row.

#include <gtest/gtest.h>

#include <QtWidgets/QTableView>
#include <string>
#include <vector>

#include "filelist/column_catalogue.h"
#include "filelist/window/grade_band_delegate.h"
#include "filelist/window/list_model.h"
#include "tests/support/list_window_support.h"
#include "tests/support/text_contrast.h"

namespace {

using namespace tavlero_test;

class ListPaletteTest : public CListWindowFixture {
protected:
    // Four rows, one grade each and a second good one: even and odd rows of every kind.
    void FillGraded() {
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
            WriteBytes(m_dir + "/" + name, "x");
        m_scan.Set("a.mp3", {128, 10, 0});
        m_scan.Set("b.mp3", {192, 20, 1});
        m_scan.Set("c.mp3", {256, 30, 2});
        m_scan.Set("d.mp3", {320, 40, 2});
        m_received.clear();  // the totals of a list before
        Start();
        Fill(m_dir);
        ASSERT_TRUE(WaitForTotals());
        ASSERT_EQ(m_list->Model().rowCount(), 4);
        m_parent->resize(1700, 400);
        m_list->View()->resize(1600, 300);  // every column in sight
        QApplication::processEvents();
    }
    QRect Cell(int row, int columnId) const {
        return m_list->View()->visualRect(m_list->Model().index(row, Section(columnId)));
    }
    // The cell without the grade's band, if it has one.
    QRect TextArea(int row, int columnId) const {
        QRect r = Cell(row, columnId);
        if (columnId == kColumnQuality) {
            QStyleOptionViewItem option;
            option.initFrom(m_list->View());
            r.setLeft(r.left() + CGradeBandDelegate::BandWidth(option));
        }
        return r.adjusted(1, 1, -1, -1);
    }
};

TEST_F(ListPaletteTest, EveryCellsTextReadsOnItsBackgroundInEachPalette) {
    const QColor grades[] = {QColor(255, 150, 150), QColor(255, 255, 150), QColor(150, 255, 150)};
    const int gradeOfRow[] = {0, 1, 2, 2};
    for (const NamedPalette& c : LightAndDarkPalettes()) {
        SCOPED_TRACE(c.name);
        CAppPalette theme(c.palette);
        ASSERT_NO_FATAL_FAILURE(FillGraded());
        QTableView* view = m_list->View();
        view->clearSelection();
        view->setCurrentIndex(QModelIndex());
        const QImage shot = view->viewport()->grab().toImage();
        const bool light = !IsDarkPalette(c.palette);
        for (int row = 0; row < 4; ++row) {
            for (int columnId : m_list->Model().Columns()) {
                const QString text =
                    m_list->Model()
                        .data(m_list->Model().index(row, Section(columnId)), Qt::DisplayRole)
                        .toString();
                const TextContrast m = MeasureText(shot, TextArea(row, columnId));
                SCOPED_TRACE("row " + std::to_string(row) + ", " + text.toStdString());
                if (!text.isEmpty()) {
                    EXPECT_GT(m.textPixels, 3) << "the text is painted";
                    EXPECT_GE(m.ratio, kReadableContrast) << m.text.name().toStdString() << " on "
                                                          << m.background.name().toStdString();
                }
                if (!light) {
                    // No pale cell glares out of a dark list.
                    EXPECT_LT(RelativeLuminance(m.background),
                              RelativeLuminance(c.palette.color(QPalette::Text)));
                    continue;
                }
                // The light palette's colours are the ones the list always had.
                const QColor expected = columnId == kColumnQuality ? grades[gradeOfRow[row]]
                                        : row % 2 == 0             ? QColor(235, 235, 255)
                                                       : c.palette.color(QPalette::Base);
                EXPECT_EQ(m.background, expected);
            }
        }
        m_list.reset();
    }
}

TEST_F(ListPaletteTest, TheQualityCellShowsTheGradesWordAndAScreenReaderHearsIt) {
    ASSERT_NO_FATAL_FAILURE(FillGraded());
    const CListModel& model = m_list->Model();
    const CColumnCatalogue catalogue;
    const char* const words[] = {"mauvais", "moyen", "bon", "bon"};
    for (int row = 0; row < 4; ++row) {
        const QModelIndex quality = model.index(row, Section(kColumnQuality));
        EXPECT_EQ(model.data(quality, Qt::DisplayRole).toString(), words[row]) << row;
        EXPECT_EQ(model.data(quality, Qt::AccessibleTextRole).toString(), words[row]) << row;
        EXPECT_EQ(model.data(quality, Qt::AccessibleDescriptionRole).toString(),
                  QString::fromUtf8("Qualité : ") + words[row])
            << row;
        // The figures are read with their column's name.
        const QModelIndex bitrate = model.index(row, Section(kColumnBitrate));
        EXPECT_EQ(model.data(bitrate, Qt::AccessibleTextRole),
                  model.data(bitrate, Qt::DisplayRole));
        EXPECT_EQ(
            model.data(bitrate, Qt::AccessibleDescriptionRole).toString(),
            model.headerData(Section(kColumnBitrate), Qt::Horizontal, Qt::DisplayRole).toString() +
                " : " + model.data(bitrate, Qt::DisplayRole).toString());
    }
    // The word is the cell's only: the catalogue's text, which the exports and the copied
    // report use, stays empty.
    EXPECT_EQ(catalogue.GetColumnText(kColumnQuality, *model.ItemAt(0)), "");
}

TEST_F(ListPaletteTest, ASelectedRowKeepsTheGradeAsABand) {
    for (const NamedPalette& c : LightAndDarkPalettes()) {
        SCOPED_TRACE(c.name);
        CAppPalette theme(c.palette);
        ASSERT_NO_FATAL_FAILURE(FillGraded());
        QTableView* view = m_list->View();
        view->selectRow(0);  // bad
        QApplication::processEvents();
        const QImage shot = view->viewport()->grab().toImage();
        const QRect selected = Cell(0, kColumnQuality), plain = Cell(1, kColumnQuality);
        const QColor band =
            m_list->Model()
                .data(m_list->Model().index(0, Section(kColumnQuality)), kGradeBandRole)
                .value<QColor>();
        if (!IsDarkPalette(c.palette)) {
            EXPECT_EQ(band, QColor(255, 150, 150));
        }
        for (int y : {selected.top() + 1, selected.center().y(), selected.bottom() - 1}) {
            EXPECT_EQ(shot.pixelColor(selected.left() + 1, y), band) << y;
            EXPECT_EQ(shot.pixelColor(selected.left() + 3, y), band) << y;
        }
        // The rest of the selected cell is the selection's, in the theme's own colours.
        const TextContrast rest = MeasureText(shot, TextArea(0, kColumnQuality));
        const QPalette::ColorGroup group =
            view->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
        EXPECT_EQ(rest.background, view->palette().color(group, QPalette::Highlight));
        EXPECT_GT(rest.textPixels, 3) << "the word";
        // An unselected grade cell is its colour from edge to edge.
        const QColor fair =
            m_list->Model()
                .data(m_list->Model().index(1, Section(kColumnQuality)), Qt::BackgroundRole)
                .value<QColor>();
        EXPECT_EQ(shot.pixelColor(plain.left() + 1, plain.center().y()), fair);
        EXPECT_EQ(shot.pixelColor(plain.right() - 2, plain.center().y()), fair);
        m_list.reset();
    }
}

}  // namespace
