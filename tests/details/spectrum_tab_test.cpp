// The details window's spectrum tab on the offscreen platform, over real lame files: the first
// tab as it always was, the picture and verdict of a file the window scans itself, the decode of
// a given result once the tab opens, saving the picture, and closing in the middle of a decode.
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>
#include <filesystem>

#include "details/info_dialog.h"
#include "details/spectrum_page.h"
#include "gui_test_support.h"
#include "spectrum/png_writer.h"
#include "spectrum/spectrogram_picture.h"
#include "tests/details/spectrum_files.h"
#include "tests/support/fake_platform_services.h"

namespace {

RgbPicture ScannerPicture(const std::string& path, double expectedHz) {
    SpectrumOptions options;
    options.gridColumns = kSpectrogramColumns;
    options.gridRows = kSpectrogramRows;
    return RenderAnalysedSpectrogram(AnalyseSpectrumFile(path, options), expectedHz);
}

std::string Text(QLabel* label) { return label->text().toStdString(); }

TEST(SpectrumTab, AScannedFileShowsItsPictureVerdictAndCutoffsAndSavesThePicture) {
    const std::string path = tavlero_test::LameNoiseFile("tab_128.mp3", 6, "-b 128");
    if (path.empty()) GTEST_SKIP() << "sox or lame is missing";
    CMessageRecorder owner;
    auto dialog = std::make_unique<CInfoDlg>(path, nullptr, &owner);
    dialog->show();
    // The details stay on the first tab, which is shown; the spectrum is the last, after the
    // integrity section's.
    ASSERT_EQ(dialog->Tabs()->count(), 3);
    EXPECT_EQ(dialog->Tabs()->tabText(CInfoDlg::kDetailsTab), "Détails");
    EXPECT_EQ(dialog->Tabs()->tabText(CInfoDlg::kIntegrityTab), "Intégrité");
    EXPECT_EQ(dialog->Tabs()->tabText(CInfoDlg::kSpectrumTab), "Spectre");
    EXPECT_EQ(dialog->Tabs()->currentIndex(), 0);
    EXPECT_TRUE(dialog->List()->isVisible());
    EXPECT_FALSE(dialog->SpectrumPage()->isVisible());
    EXPECT_GE(dialog->List()->geometry().top() + dialog->List()->parentWidget()->y(),
              dialog->Tabs()->geometry().bottom());

    ASSERT_TRUE(dialog->Worker().WaitDone(-1));
    ProcessEvents();
    dialog->Tabs()->setCurrentIndex(CInfoDlg::kSpectrumTab);
    ProcessEvents();
    CSpectrumPage& page = *dialog->SpectrumPage();
    EXPECT_TRUE(page.isVisible());
    EXPECT_FALSE(dialog->List()->isVisible());
    ASSERT_TRUE(page.Finished());
    EXPECT_EQ(Text(page.VerdictLabel()).rfind("Cohérent (confiance ", 0), 0u)
        << Text(page.VerdictLabel());
    EXPECT_NE(Text(page.ReasonsLabel()).find("ne prouve pas"), std::string::npos);
    EXPECT_NE(Text(page.CutoffsLabel()).find("Coupure mesurée : 1"), std::string::npos);
    EXPECT_NE(
        Text(page.CutoffsLabel()).find("Coupure attendue : 17.0 kHz (filtre de l'étiquette LAME)"),
        std::string::npos)
        << Text(page.CutoffsLabel());
    const RgbPicture expected = ScannerPicture(path, 17000.0);
    EXPECT_TRUE(page.View()->Picture().rgb == expected.rgb) << "the scanner's picture";

    // "Enregistrer l'image..." writes the same picture as a PNG where the user chose.
    TempFolder folder("tab");
    tavlero_test::CFakePlatformServices services;
    std::vector<std::string> suggestions, errors;
    std::string chosen = folder / "saved.png";
    services.chooseImagePath = [&](QWidget*, const std::string& suggested) {
        suggestions.push_back(suggested);
        return chosen;
    };
    services.showError = [&errors](QWidget*, const std::string& text) { errors.push_back(text); };
    QAction* save = page.SaveAction();
    EXPECT_EQ(save->text(), "Enregistrer l'image...");
    EXPECT_TRUE(page.View()->actions().contains(save));
    EXPECT_EQ(page.View()->contextMenuPolicy(), Qt::ActionsContextMenu);
    save->trigger();
    EXPECT_EQ(suggestions, std::vector<std::string>{path + ".png"});
    EXPECT_EQ(ReadBytes(chosen), EncodePng(expected));
    EXPECT_TRUE(errors.empty());
    // A folder that is not there: a box says so and nothing is written.
    chosen = folder / "missing/saved.png";
    save->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Impossible d'enregistrer l'image « " + chosen + " » : ", 0), 0u)
        << errors[0];
    EXPECT_FALSE(Exists(chosen));
    // Cancelled: nothing happens.
    chosen.clear();
    save->trigger();
    EXPECT_EQ(errors.size(), 1u);
}

TEST(SpectrumTab, ATranscodeIsCalledALossySource) {
    const std::string first =
        tavlero_test::LameNoiseFile("tab_first96.mp3", 6, "-b 96 --resample 44.1");
    if (first.empty()) GTEST_SKIP() << "sox or lame is missing";
    const std::string wav = first + ".decoded.wav", path = first + ".320.mp3";
    ASSERT_TRUE(tavlero_test::Run("lame --quiet --decode '" + first + "' '" + wav + "'"));
    ASSERT_TRUE(tavlero_test::Run("lame --quiet -b 320 '" + wav + "' '" + path + "'"));
    CMessageRecorder owner;
    auto dialog = std::make_unique<CInfoDlg>(path, nullptr, &owner);
    dialog->show();
    ASSERT_TRUE(dialog->Worker().WaitDone(-1));
    ProcessEvents();
    const CSpectrumPage& page = *dialog->SpectrumPage();
    ASSERT_TRUE(page.Finished());
    EXPECT_EQ(Text(page.VerdictLabel()).rfind("Source avec pertes probable (environ ", 0), 0u)
        << Text(page.VerdictLabel());
    EXPECT_NE(Text(page.ReasonsLabel()).find("kbit/s"), std::string::npos);
}

// A window given a whole result has no worker until its spectrum tab opens.
TEST(SpectrumTab, AGivenResultIsDecodedOnceTheTabOpens) {
    const std::string path = tavlero_test::LameNoiseFile("tab_given.mp3", 4, "-b 192");
    if (path.empty()) GTEST_SKIP() << "sox or lame is missing";
    const Mp3Result record = tavlero_test::ScanOf(path);
    CMessageRecorder owner;
    auto dialog = std::make_unique<CInfoDlg>(path, &record, &owner);
    dialog->show();
    ProcessEvents();
    EXPECT_FALSE(dialog->Worker().Started());
    EXPECT_FALSE(dialog->SpectrumPage()->Finished());
    dialog->Tabs()->setCurrentIndex(CInfoDlg::kSpectrumTab);
    EXPECT_TRUE(dialog->Worker().Started());
    ASSERT_TRUE(dialog->Worker().WaitDone(-1));
    ProcessEvents();
    ASSERT_TRUE(dialog->SpectrumPage()->Finished());
    // No integrity report came with the result: the bitrate's default is expected.
    EXPECT_NE(Text(dialog->SpectrumPage()->CutoffsLabel())
                  .find("Coupure attendue : 18.6 kHz (réglage par défaut pour 192 kbit/s)"),
              std::string::npos)
        << Text(dialog->SpectrumPage()->CutoffsLabel());
    // Back and forth: one decode only.
    dialog->Tabs()->setCurrentIndex(CInfoDlg::kDetailsTab);
    dialog->Tabs()->setCurrentIndex(CInfoDlg::kSpectrumTab);
    EXPECT_TRUE(dialog->SpectrumPage()->Finished());
    dialog->reject();
    ASSERT_TRUE(QTest::qWaitFor([&owner] { return !owner.received.empty(); }, 60000));
}

// Closed while the picture fills: the window goes at once and hands back once the worker has
// stopped, long before the decode would have ended.
TEST(SpectrumTab, ClosingInTheMiddleOfTheDecodeStopsIt) {
    const std::string path = tavlero_test::LongLameFile("tab_long.mp3", 30);
    if (path.empty()) GTEST_SKIP() << "sox or lame is missing";
    for (int round = 0; round < 2; ++round) {
        CMessageRecorder owner;
        auto* dialog = new CInfoDlg(path, nullptr, &owner);
        dialog->show();
        if (round == 1)
            dialog->Tabs()->setCurrentIndex(CInfoDlg::kSpectrumTab);  // painted while it fills
        const CSpectrumPage& page = *dialog->SpectrumPage();
        ASSERT_TRUE(QTest::qWaitFor([&page] { return page.Share() > 0.0; }, 60000));
        ASSERT_FALSE(page.Finished());
        dialog->reject();
        EXPECT_FALSE(dialog->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&owner] { return !owner.received.empty(); }, 60000));
        EXPECT_TRUE(dialog->Worker().IsDone());
        ProcessEvents();
        EXPECT_FALSE(page.Finished());
        EXPECT_LT(page.Share(), 0.9);
        EXPECT_EQ(owner.Messages(), std::vector<int>{UWM_DETAILSCLOSED});
        delete dialog;
    }
}

}  // namespace
