// The details window on the offscreen platform: a given record shown at once, a file scanned by
// the window's own worker, the failure box, closing, resizing and the copied report.
#include "details/info_dialog.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>
#include <filesystem>

#include "details/copy_info.h"
#include "details/histogram.h"
#include "engine/scan_error.h"
#include "filelist/product_info.h"
#include "filelist/window/details_request.h"
#include "frame_writer.h"
#include "gui_test_support.h"
#include "platform/details_dialogs.h"
#include "platform/message_box.h"

namespace {

Mp3Result ScanOf(const std::string& path) {
    CMp3File file;
    EXPECT_TRUE(file.Open(path));
    Mp3Result r{};
    file.ProcessFrames(r, -1, nullptr);
    return r;
}

// Each test writes its own file: the tests run side by side in separate processes.
std::string JointStereoFile(const std::string& name) {
    return WriteTestFile("dialog_joint_" + name + ".mp3", Frames(FrameSpec{}, 4501));
}

std::string MonoFile() {
    FrameSpec mono;
    mono.mode = 3;
    mono.modeExtension = 0;
    return WriteTestFile("dialog_mono.mp3", Frames(mono, 300));
}

std::vector<std::string> Column(QTreeWidget* list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.push_back(list->topLevelItem(i)->text(column).toStdString());
    return texts;
}

struct Dialog {
    CMessageRecorder owner;
    CInfoDlg* dialog;
    Dialog(const std::string& path, const Mp3Result* result)
        : dialog(new CInfoDlg(path, result, &owner)) {
        dialog->show();
    }
    ~Dialog() { delete dialog; }
    // Lets the worker finish by itself, then delivers what it posted.
    void ScanToEnd() {
        ASSERT_TRUE(dialog->Worker().WaitDone(-1));
        ProcessEvents();
    }
};

TEST(InfoDialog, GivenRecordIsShownAtOnceWithoutAWorker) {
    TestApplication();
    const std::string path = JointStereoFile("1");
    const Mp3Result record = ScanOf(path);
    Dialog d(path, &record);
    CInfoDlg& dlg = *d.dialog;
    EXPECT_FALSE(dlg.Worker().Started());
    EXPECT_TRUE(dlg.Worker().IsDone());  // closing will not wait
    EXPECT_EQ(dlg.windowTitle().toStdString(), path);
    const std::vector<std::string> labels = Column(dlg.List(), 0);
    ASSERT_EQ(labels.size(), 11u);
    EXPECT_EQ(labels[3], "Fréquence");
    EXPECT_EQ(Column(dlg.List(), 1)[3], "44100Hz");
    EXPECT_EQ(dlg.List()->headerItem()->text(0), "Attributs Mp3");
    EXPECT_EQ(dlg.List()->headerItem()->text(1), "Value");
    EXPECT_EQ(dlg.List()->columnWidth(0), 150);
    // Joint stereo: both right-hand charts, the block chart above the joint-stereo one.
    EXPECT_TRUE(dlg.ShowsStereo());
    EXPECT_FALSE(dlg.StereoChart()->isHidden());
    EXPECT_FALSE(dlg.StereoCaption()->isHidden());
    EXPECT_LT(dlg.BlockChart()->geometry().bottom(), dlg.StereoChart()->geometry().top());
    EXPECT_EQ(dlg.BitrateChart()->Values()[9], 4500.0f);
    EXPECT_EQ(dlg.BitrateChart()->Labels().size(), 15u);
    EXPECT_EQ(dlg.StereoChart()->Values()[2], 4501.0f - 1);  // every counted frame is mid/side
    // Flags: Original and Complet are set in these frames, padding is not.
    ASSERT_EQ(dlg.Flags().size(), 8u);
    EXPECT_EQ(dlg.Flags()[5]->text(), "Original");
    EXPECT_TRUE(dlg.Flags()[5]->isChecked());
    EXPECT_EQ(dlg.Flags()[7]->isChecked(), record.lastFrameWhole != 0);
    EXPECT_FALSE(dlg.Flags()[2]->isChecked());
    // Even rows tinted, starting with the first.
    EXPECT_EQ(dlg.List()->palette().color(QPalette::Base), QColor(235, 235, 255));
    EXPECT_TRUE(dlg.List()->alternatingRowColors());
}

TEST(InfoDialog, MonoFileHasNoJointStereoChartAndTheBlockChartTakesTheFullHeight) {
    TestApplication();
    const std::string path = MonoFile();
    const Mp3Result record = ScanOf(path);
    Dialog d(path, &record);
    EXPECT_FALSE(d.dialog->ShowsStereo());
    EXPECT_TRUE(d.dialog->StereoChart()->isHidden());
    EXPECT_TRUE(d.dialog->StereoCaption()->isHidden());
    EXPECT_EQ(d.dialog->BlockChart()->height(), d.dialog->BitrateChart()->height());
}

TEST(InfoDialog, WithoutARecordTheWorkerScansTheWholeFile) {
    TestApplication();
    const std::string path = JointStereoFile("2");
    Dialog d(path, nullptr);
    EXPECT_TRUE(d.dialog->Worker().Started());
    d.ScanToEnd();
    EXPECT_EQ(d.dialog->Result().frames, 4500);
    EXPECT_TRUE(d.dialog->Result().allFramesRead);
    EXPECT_EQ(Column(d.dialog->List(), 0).size(), 11u);
    EXPECT_EQ(Column(d.dialog->List(), 1)[4], "4500");
}

TEST(InfoDialog, FailedScanShowsTheTextThenCloses) {
    TestApplication();
    std::vector<std::string> boxes;
    const MessageBoxHandler previous =
        SetMessageBoxHandler([&boxes](const std::string& text, const std::string&) { boxes.push_back(text); });
    const std::string gone = TestDataDir() + "/dialog_gone.mp3";
    std::filesystem::remove(gone);
    const std::string noise = WriteTestFile("dialog_noise.mp3", Bytes(4000, 0));
    const struct {
        std::string path;
        std::string text;
    } cases[] = {{gone, "File not found:\r\n" + gone}, {noise, kNoHeaderText}};
    for (const auto& c : cases) {
        boxes.clear();
        Dialog d(c.path, nullptr);
        d.ScanToEnd();
        ASSERT_EQ(boxes.size(), 1u) << c.path;
        EXPECT_EQ(boxes[0], c.text);
        EXPECT_FALSE(d.dialog->isVisible());
        ASSERT_EQ(d.owner.Messages(), std::vector<int>{UWM_DETAILSCLOSED});
        EXPECT_EQ(d.owner.received[0].lParam, reinterpret_cast<LPARAM>(static_cast<QWidget*>(d.dialog)));
        EXPECT_EQ(Column(d.dialog->List(), 0).size(), 0u);  // stays empty
    }
    SetMessageBoxHandler(previous);
}

TEST(InfoDialog, EveryWayOfClosingTellsTheOwnerOnce) {
    TestApplication();
    const std::string path = JointStereoFile("3");
    const Mp3Result record = ScanOf(path);
    const struct {
        const char* name;
        void (*close)(CInfoDlg&);
    } cases[] = {
        {"Fermer", [](CInfoDlg& d) { d.findChild<QPushButton*>("close")->click(); }},
        {"Esc", [](CInfoDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](CInfoDlg& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        Dialog d(path, &record);
        c.close(*d.dialog);
        d.dialog->reject();  // a second request changes nothing
        ProcessEvents();
        EXPECT_FALSE(d.dialog->isVisible()) << c.name;
        EXPECT_EQ(d.owner.Messages(), std::vector<int>{UWM_DETAILSCLOSED}) << c.name;
    }
}

TEST(InfoDialog, ClosingDuringTheScanStopsTheWorker) {
    TestApplication();
    const std::string path = WriteTestFile("dialog_long.mp3", Frames(FrameSpec{}, 40001));
    Dialog d(path, nullptr);
    d.dialog->reject();
    EXPECT_TRUE(d.dialog->Worker().IsDone());
    ProcessEvents();
    EXPECT_EQ(d.owner.Messages(), std::vector<int>{UWM_DETAILSCLOSED});
}

TEST(InfoDialog, ChartsAndMappedControlsFollowTheWindowSize) {
    TestApplication();
    const std::string path = JointStereoFile("4");
    const Mp3Result record = ScanOf(path);
    Dialog d(path, &record);
    CInfoDlg& dlg = *d.dialog;
    const QRect group = dlg.InfoGroup()->geometry();
    const QRect list = dlg.List()->geometry();
    const QRect bitrate = dlg.BitrateChart()->geometry();
    dlg.resize(dlg.width() + 300, dlg.height() + 120);
    ProcessEvents();
    EXPECT_EQ(dlg.InfoGroup()->geometry(), group.translated(300, 120));
    EXPECT_EQ(dlg.List()->geometry(), list.translated(0, 120));  // down only, same width
    EXPECT_EQ(dlg.BitrateChart()->height(), bitrate.height() + 120);
    EXPECT_EQ(dlg.BitrateChart()->width(), bitrate.width() + 200);
    EXPECT_EQ(dlg.StereoChart()->geometry().bottom() + 1, dlg.InfoGroup()->geometry().top() - 10);
    // Never smaller than it opened.
    EXPECT_EQ(dlg.minimumSize(), QSize(dlg.width() - 300, dlg.height() - 120));
}

TEST(InfoDialog, CopyInfoPutsTheReportOnTheClipboard) {
    TestApplication();
    const std::string path = JointStereoFile("5");
    const Mp3Result record = ScanOf(path);
    Dialog d(path, &record);
    QGuiApplication::clipboard()->clear();
    d.dialog->findChild<QPushButton*>("copyInfo")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              BuildCopyInfoText(record, path, VersionTitle(), MakerWebAddress()));
}

TEST(InfoDialog, TheViewsMakerOpensOneDialogPerRequest) {
    TestApplication();
    const DetailsDialogMaker& maker = GetDetailsDialogMaker();
    ASSERT_TRUE(maker);
    const std::string path = JointStereoFile("6");
    CMessageRecorder owner;
    std::vector<QWidget*> dialogs;
    for (bool withRecord : {true, false}) {
        auto request = std::make_unique<DetailsRequest>();
        request->path = path;
        if (withRecord) request->result = std::make_unique<Mp3Result>(ScanOf(path));
        dialogs.push_back(maker(&owner, std::move(request)));
        auto* dlg = dynamic_cast<CInfoDlg*>(dialogs.back());
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->Worker().Started(), !withRecord);
    }
    EXPECT_NE(dialogs[0], dialogs[1]);
    EXPECT_EQ(maker(&owner, MakePayload(std::string("not a request"))), nullptr);
    for (QWidget* w : dialogs) delete w;
}

}  // namespace
