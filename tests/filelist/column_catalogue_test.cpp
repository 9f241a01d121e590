/*
 * Checks the column catalogue against a table written out by hand: order, ids, titles, widths and
 * the XML tag made from each title. The same table drives the title lookup in the other direction,
 * from title back to id. The cell tests take an item from the fixtures, fill its texts or
 * spectrum, and compare what GetColumnText returns for each id. Each test builds its own catalogue
 * object, so the widths set in one are not set on another's.
 */
#include "filelist/column_catalogue.h"

#include <gtest/gtest.h>

#include "filelist/export_writers.h"
#include "item_fixtures.h"
#include "settings/list_settings.h"

namespace {

// One expected column. The id is not the position: id 3 stands at index 2, so a test must go
// through the id for title and width and through the index for order only. The tag is what
// XmlTagForTitle makes of the title.
struct CatalogueRow {
    int id;
    const char* title;
    int width;
    const char* tag;
};

// Catalogue order; titles exact, trailing blanks included.
const CatalogueRow kCatalogue[] = {
    {0, "Nom ", -1, "Nom"},
    {1, "Codeur (estim°)", 100, "Codeur"},
    {3, "Stereo Mode", 80, "Mode"},
    {6, "Complet ", 50, "Complet"},
    {11, "Type", 100, "Type"},
    {5, "Taille (bytes)", 100, "Taille"},
    {7, "Qualité", 50, "Qualité"},
    {2, "Bitrate (kbps)", 60, "Bitrate"},
    {12, "Vbr", 40, "Vbr"},
    {13, "Index    ", 40, "Index"},
    {8, "Fréq. (Hz)", 70, "Fréq."},
    {9, "Trames", 50, "Trames"},
    {4, "Durée  (h:m:s)", 100, "Durée"},
    {10, "Réservoir Maxr", 80, "Maxr"},
    {14, "Erreur Sync", 40, "Sync"},
    {15, "Problèmes", 150, "Problèmes"},
    {16, "Coupure (kHz)", 60, "Coupure"},
    {17, "Source", 150, "Source"},
    {18, "Dossier", 150, "Dossier"},
};

TEST(ColumnCatalogue, HoldsEveryColumnInCatalogueOrder) {
    const CColumnCatalogue catalogue;
    // Stops the test on a wrong count, because the loop indexes Order() by the table's positions
    // and would read past the end of a shorter list.
    ASSERT_EQ(catalogue.Order().size(), std::size(kCatalogue));
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
        const CatalogueRow& row = kCatalogue[i];
        SCOPED_TRACE(row.title);
        EXPECT_EQ(catalogue.Order()[i], row.id);
        EXPECT_EQ(catalogue.GetColumnTitle(row.id), row.title);
        EXPECT_EQ(catalogue.Width(row.id), row.width);
        EXPECT_EQ(XmlTagForTitle(row.title), row.tag);
        // A null result must end the test here; the next line dereferences it.
        ASSERT_NE(catalogue.Find(row.id), nullptr);
        EXPECT_EQ(catalogue.Find(row.id)->kind, 1);
    }
}

TEST(ColumnCatalogue, UnknownIdsHaveNoTitleNoTextAndNoWidth) {
    const CColumnCatalogue catalogue;
    auto item = ScannedItem("a.mp3");
    FillDistinctTexts(*item);
    // -1 and the column count probe both ends of the id range. The item's texts are filled first,
    // so an empty cell comes from the unknown id and not from an empty item.
    for (int id : {-1, kListColumnCount, kListColumnCount + 1, 1000}) {
        EXPECT_FALSE(catalogue.Contains(id));
        EXPECT_EQ(catalogue.GetColumnTitle(id), "");
        EXPECT_EQ(catalogue.GetColumnText(id, *item), "");
        EXPECT_EQ(catalogue.Width(id), 0);
    }
}

TEST(ColumnCatalogue, EachColumnShowsItsOwnText) {
    const CColumnCatalogue catalogue;
    auto item = ScannedItem("Song.mp3");
    FillDistinctTexts(*item);
    // The quality cell is expected to be empty in the list, while ExportCellValue gives the same
    // column a grade word.
    const std::pair<int, std::string> expected[] = {
        {kColumnName, "Song.mp3"},
        {kColumnEncoder, "Lame 3.97"},
        {kColumnMode, "joint stereo"},
        {kColumnComplete, "maybe"},
        {kColumnType, "mpeg 1 layer III"},
        {kColumnSize, "4,923,392"},
        {kColumnQuality, ""},
        {kColumnBitrate, "192"},
        {kColumnVbr, "yes"},
        {kColumnIndex, "no"},
        {kColumnFrequency, "44100"},
        {kColumnFrames, "1000+"},
        {kColumnDuration, "00:03:25"},
        {kColumnReservoir, "311"},
        {kColumnSyncErrors, "0"},
        {kColumnProblems, "Trame tronquée"},
    };
    for (const auto& [id, text] : expected) {
        EXPECT_EQ(catalogue.GetColumnText(id, *item), text) << "column " << id;
    }
}

TEST(ColumnCatalogue, TheProblemCellShowsTheWorstProblemOrNothing) {
    const CColumnCatalogue catalogue;
    auto item = ScannedItem("Song.mp3");
    EXPECT_EQ(catalogue.GetColumnText(kColumnProblems, *item), "");
    // The report lists the most severe first.
    item->integrity.problems = {{"musicCrc", ProblemSeverity::Error, "CRC audio faux", 4000},
                                {"junk", ProblemSeverity::Info, "Octets avant l'audio", 0}};
    // The cell holds the problem's readable text alone, without its "musicCrc" key, its number or
    // any mention of the second entry.
    EXPECT_EQ(catalogue.GetColumnText(kColumnProblems, *item), "CRC audio faux");
}

TEST(ColumnCatalogue, TheSpectrumCellsShowTheCutOffAndTheVerdict) {
    struct Case {
        const char* what;
        std::optional<double> cutoffHz;
        SpectrumVerdict verdict;
        std::optional<int> sourceKbps;
        const char* cutoff;
        const char* source;
    };
    // Cut-offs go in as Hz and come out as kHz, rounded to one decimal: 16060 is 16.06 and shows
    // "16,1", 19960 is 19.96 and carries over to "20,0", 9949 is 9.949 and shows "9,9". The
    // verdict has its text even when there is no cut-off, and the rate in kbit/s joins it in the
    // lossy case.
    const Case cases[] = {
        {"one decimal with a comma", 16060.0, SpectrumVerdict::Consistent, {}, "16,1", "cohérent"},
        {"rounds up into the next kHz",
         19960.0,
         SpectrumVerdict::Consistent,
         {},
         "20,0",
         "cohérent"},
        {"below 10 kHz", 9949.0, SpectrumVerdict::Inconclusive, {}, "9,9", "non concluant"},
        {"the likely source rate", 16000.0, SpectrumVerdict::LossySource, 128, "16,0",
         "source avec pertes probable (~128 kbit/s)"},
        {"no cliff: no cut-off", {}, SpectrumVerdict::Inconclusive, {}, "", "non concluant"},
    };
    const CColumnCatalogue catalogue;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = ScannedItem("Song.mp3");
        SetSpectrum(*item, c.cutoffHz, c.verdict, c.sourceKbps);
        EXPECT_EQ(catalogue.GetColumnText(kColumnCutoff, *item), c.cutoff);
        EXPECT_EQ(catalogue.GetColumnText(kColumnSource, *item), c.source);
    }
    // Until the pass reached the file both stay empty.
    auto waiting = ScannedItem("Song.mp3");
    // The other texts are filled but SetSpectrum is not called, so this shows that neither cell
    // borrows from the ordinary scan texts.
    FillDistinctTexts(*waiting);
    EXPECT_EQ(catalogue.GetColumnText(kColumnCutoff, *waiting), "");
    EXPECT_EQ(catalogue.GetColumnText(kColumnSource, *waiting), "");
}

TEST(ColumnCatalogue, TitleLookupIsExact) {
    const CColumnCatalogue catalogue;
    for (const CatalogueRow& row : kCatalogue) {
        EXPECT_EQ(catalogue.ColumnIdFromTitle(row.title), row.id) << row.title;
    }
    // Byte compare, case-sensitive, trailing blanks part of the title.
    for (const char* title : {"Nom", "nom ", "NOM ", "Index", "Qualite", "Trames ", ""}) {
        // No match is -1 rather than 0, since 0 is the id of "Nom ". "Nom" lacks the trailing
        // blank, "Trames " has one too many and "Qualite" has lost its accent.
        EXPECT_EQ(catalogue.ColumnIdFromTitle(title), -1) << '"' << title << '"';
    }
}

TEST(ColumnCatalogue, WidthsChangeOnlyForKnownColumns) {
    CColumnCatalogue catalogue;
    catalogue.SetWidth(kColumnName, 240);
    // Setting a width for an unknown id must be ignored and not create a column, which the
    // Contains check below confirms.
    catalogue.SetWidth(99, 10);
    EXPECT_EQ(catalogue.Width(kColumnName), 240);
    EXPECT_EQ(catalogue.Width(kColumnEncoder), 100);
    EXPECT_FALSE(catalogue.Contains(99));
}

TEST(ColumnCatalogue, DefaultVisibleColumns) {
    // "Problèmes" and the spectrum's columns are offered, not shown until chosen.
    EXPECT_EQ(DefaultVisibleColumns(), (std::vector<int>{0, 1, 2, 9, 4, 5, 6, 7}));
}

}  // namespace
