// The details window on the offscreen platform: a given record shown at once, a file scanned by
// the window's own worker, the failure box, closing, resizing and the copied report.
#include "details/info_dialog.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <type_traits>

#include "details/copy_info.h"
#include "details/histogram.h"
#include "details/spectrum_page.h"
#include "engine/scan_error.h"
#include "filelist/product_info.h"
#include "frame_writer.h"
#include "gui_test_support.h"
#include "platform/desktop_services.h"
#include "platform/details_dialogs.h"
#include "platform/message_box.h"
#include "platform/message_payloads.h"
#include "tests/details/spectrum_files.h"
#include "tests/support/fake_platform_services.h"

namespace {

using tavlero_test::ScanOf;

// Each test writes its own file: the tests run side by side in separate processes.
std::string JointStereoFile(const std::string& name) {
    // 4501 frames give 4500 counted ones, as the first is not counted. That is past two 2000-frame
    // reports, so a worker reading this file posts at 2000, at 4000 and at its end.
    return WriteTestFile("dialog_joint_" + name + ".mp3", Frames(FrameSpec{}, 4501));
}

// Mode 3 is single channel in an MPEG header. The mode extension has a meaning in joint stereo
// only, so it is cleared along with it.
std::string MonoFile() {
    FrameSpec mono;
    mono.mode = 3;
    mono.modeExtension = 0;
    return WriteTestFile("dialog_mono.mp3", Frames(mono, 300));
}

// The texts of one column from top to bottom, as UTF-8. A list without rows gives an empty vector,
// which is how the tests see that a window has stayed empty.
std::vector<std::string> Column(QTreeWidget* list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.push_back(list->topLevelItem(i)->text(column).toStdString());
    return texts;
}

// Owns a shown dialog together with the owner it reports to. A null result makes the dialog scan
// the file with its own worker.
struct Dialog {
    // Declared before the dialog because its address goes into the dialog's constructor. The
    // destructor's body deletes the dialog before the members go, so the owner outlives it.
    CMessageRecorder owner;
    CInfoDlg* dialog;
    Dialog(const std::string& path, const Mp3Result* result)
        : dialog(new CInfoDlg(path, result, &owner)) {
        dialog->show();
    }
    ~Dialog() { delete dialog; }
    // Lets the worker finish by itself, then delivers what it posted.
    void ScanToEnd() {
        // Waiting blocks this thread, so whatever the worker posts stays queued until
        // ProcessEvents hands it to the dialog. In the other order the last updates could still be
        // undelivered when a test looks. A failed ASSERT here leaves this helper only, not the
        // test that called it.
        ASSERT_TRUE(dialog->Worker().WaitDone(-1));
        ProcessEvents();
    }
};

TEST(InfoDialog, GivenRecordIsShownAtOnceWithoutAWorker) {
    const std::string path = JointStereoFile("1");
    const Mp3Result record = ScanOf(path);
    Dialog d(path, &record);
    CInfoDlg& dlg = *d.dialog;
    EXPECT_FALSE(dlg.Worker().Started());
    EXPECT_TRUE(dlg.Worker().IsDone());  // closing will not wait
    EXPECT_EQ(dlg.windowTitle().toStdString(), path);
    const std::vector<std::string> labels = Column(dlg.List(), 0);
    // Checked with ASSERT because the lines below index into the rows.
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
    // All frames are written with one bitrate, so bar 9 alone holds the whole count: 4501 written
    // less the uncounted first one.
    EXPECT_EQ(dlg.BitrateChart()->Values()[9], 4500.0f);
    EXPECT_EQ(dlg.BitrateChart()->Labels().size(), 15u);
    EXPECT_EQ(dlg.StereoChart()->Values()[2], 4501.0f - 1);  // every counted frame is mid/side
    // Flags: Original and Complet are set in these frames, padding is not.
    ASSERT_EQ(dlg.Flags().size(), 8u);
    EXPECT_EQ(dlg.Flags()[5]->text(), "Original");
    EXPECT_TRUE(dlg.Flags()[5]->isChecked());
    // This flag follows the record rather than a fixed value, so the check holds whichever way the
    // scan judged the last frame.
    EXPECT_EQ(dlg.Flags()[7]->isChecked(), record.lastFrameWhole != 0);
    EXPECT_FALSE(dlg.Flags()[2]->isChecked());
}

TEST(InfoDialog, EvenRowsAreTintedAndTheRestOfTheListIsNot) {
    const std::string path = JointStereoFile("rows");
    const Mp3Result record = ScanOf(path);
    Dialog d(path, &record);
    QTreeWidget* list = d.dialog->List();
    // Without the extra height the viewport could end at the last row, and there would be no empty
    // area to sample at the end of the test.
    list->resize(list->width(), 400);  // room below the eleven rows
    ProcessEvents();
    const QColor tint(235, 235, 255);
    const QColor plain = list->palette().color(QPalette::Base);
    // If the palette's own background were the tint, the row checks below could not tell the two
    // apart.
    ASSERT_NE(plain, tint);
    const QImage image = list->viewport()->grab().toImage();
    const int x = list->columnWidth(0) - 4;  // clear of the label text
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        // The item's rectangle is in viewport coordinates, the same as those of the grabbed image,
        // so it needs no offset for the header or the frame.
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        // Rows count from 0, so the first row is tinted, the second plain, and the eleventh, row
        // 10, tinted again.
        EXPECT_EQ(image.pixelColor(x, r.center().y()), row % 2 == 0 ? tint : plain) << row;
    }
    const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
    EXPECT_EQ(image.pixelColor(x, last.bottom() + 20), plain) << "below the last row";
}

TEST(InfoDialog, MonoFileHasNoJointStereoChartAndTheBlockChartTakesTheFullHeight) {
    const std::string path = MonoFile();
    const Mp3Result record = ScanOf(path);
    Dialog d(path, &record);
    EXPECT_FALSE(d.dialog->ShowsStereo());
    EXPECT_TRUE(d.dialog->StereoChart()->isHidden());
    EXPECT_TRUE(d.dialog->StereoCaption()->isHidden());
    // With the joint-stereo chart hidden, the block chart has the right-hand column to itself and
    // ends up as tall as the bitrate chart beside it.
    EXPECT_EQ(d.dialog->BlockChart()->height(), d.dialog->BitrateChart()->height());
}

TEST(InfoDialog, WithoutARecordTheWorkerScansTheWholeFile) {
    const std::string path = JointStereoFile("2");
    Dialog d(path, nullptr);
    EXPECT_TRUE(d.dialog->Worker().Started());
    // The worker was started when the dialog was made, so only waiting and delivering are left.
    d.ScanToEnd();
    EXPECT_EQ(d.dialog->Result().frames, 4500);
    EXPECT_TRUE(d.dialog->Result().allFramesRead);
    EXPECT_EQ(Column(d.dialog->List(), 0).size(), 11u);
    // Row 4 holds the frame count. It has no "+" after it because the scan reached the end of the
    // file; a partial record shows "2000+".
    EXPECT_EQ(Column(d.dialog->List(), 1)[4], "4500");
}

// The title is the file's path as the list shows its name: a Latin-1 byte reads as its letter,
// not as a replacement mark.
TEST(InfoDialog, TheTitleReadsThePathAsTheListShowsNames) {
    // The record only keeps the dialog from starting a scan, so the paths below need not exist.
    // Its content plays no part in the title.
    const Mp3Result record = ScanOf(MonoFile());
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/m/caf\xE9.mp3", "/m/caf\xC3\xA9.mp3"},
        {"/m/\xC3\xA9t\xC3\xA9.mp3", "/m/\xC3\xA9t\xC3\xA9.mp3"},
    };
    for (const auto& c : cases) {
        // A lone E9 byte is not valid UTF-8, so it is read as Latin-1 "é" and comes back from
        // toStdString as C3 A9. The second path is valid UTF-8 already and must come through
        // unchanged, not be converted a second time.
        Dialog d(c.path, &record);
        EXPECT_EQ(d.dialog->windowTitle().toStdString(), c.title);
        EXPECT_EQ(d.dialog->Path(), c.path) << "the worker and the report keep the bytes";
    }
}

TEST(InfoDialog, FailedScanShowsTheTextThenCloses) {
    std::vector<std::string> boxes, captions;
    tavlero_test::CFakePlatformServices services;
    // The fake records the box instead of opening one, so the test can go on without anybody to
    // dismiss it.
    services.showMessageBox = [&](const std::string& text, const std::string& caption) {
        boxes.push_back(text);
        captions.push_back(caption);
    };
    const std::string gone = TestDataDir() + "/dialog_gone.mp3";
    // A file left by an earlier run would turn the first case into a scan of real content.
    std::filesystem::remove(gone);
    const std::string noise = WriteTestFile("dialog_noise.mp3", Bytes(4000, 0));
    const struct {
        std::string path;
        std::string text;
    } cases[] = {{gone, "File not found:\r\n" + gone}, {noise, kNoHeaderText}};
    for (const auto& c : cases) {
        // Both vectors are shared by the cases through the lambda's references, so they are
        // emptied for the counts to be those of this case alone.
        boxes.clear();
        captions.clear();
        Dialog d(c.path, nullptr);
        // Delivering the worker's failure runs the whole chain: the box, the closing of the window
        // and the message to the owner.
        d.ScanToEnd();
        ASSERT_EQ(boxes.size(), 1u) << c.path;
        EXPECT_EQ(boxes[0], c.text);
        EXPECT_EQ(captions[0], c.path) << "the box says which file";
        EXPECT_FALSE(d.dialog->isVisible());
        ASSERT_EQ(d.owner.Messages(), std::vector<int>{UWM_DETAILSCLOSED});
        // The message names the dialog that closed. The object still exists at this point, hidden,
        // and is deleted with d at the end of the case.
        EXPECT_EQ(d.owner.received[0].dialog, static_cast<QWidget*>(d.dialog));
        EXPECT_EQ(Column(d.dialog->List(), 0).size(), 0u);  // stays empty
    }
}

TEST(InfoDialog, EveryWayOfClosingTellsTheOwnerOnce) {
    const std::string path = JointStereoFile("3");
    const Mp3Result record = ScanOf(path);
    const struct {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and convert
        // to it.
        void (*close)(CInfoDlg&);
    } cases[] = {
        {"Fermer", [](CInfoDlg& d) { d.findChild<QPushButton*>("close")->click(); }},
        {"Esc", [](CInfoDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](CInfoDlg& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        // A new dialog and owner for each way of closing, so one message is expected every time.
        Dialog d(path, &record);
        c.close(*d.dialog);
        d.dialog->reject();  // a second request changes nothing
        // The owner's message arrives through the event queue. A second one caused by the extra
        // reject would be delivered here too and would make the list below too long.
        ProcessEvents();
        EXPECT_FALSE(d.dialog->isVisible()) << c.name;
        EXPECT_EQ(d.owner.Messages(), std::vector<int>{UWM_DETAILSCLOSED}) << c.name;
    }
}

// Records whether the dialog's worker had ended when the view heard of the closed dialog.
class CCloseWitness : public CMessageRecorder {
public:
    // Null until the test sets it, because the dialog needs its owner at construction. Messages
    // arriving before that are passed on without a note about the worker.
    const CInfoDlg* dialog = nullptr;
    std::vector<bool> workerDone;

protected:
    // The worker's state is read while the message is being delivered. Asking after the wait in
    // the test would prove less, as the worker could have ended in between.
    bool event(QEvent* e) override {
        if (e->type() == CMessageEvent::eventType() && dialog)
            workerDone.push_back(dialog->Worker().IsDone());
        return CMessageRecorder::event(e);
    }
};

TEST(InfoDialog, ClosingDuringTheScanGoesAtOnceAndHandsBackOnceTheWorkerHasEnded) {
    // Long enough to give 20 reports, so closing can fall in the middle. A scan read to its end
    // would count 40000 frames, the bound checked below.
    const std::string path = WriteTestFile("dialog_long.mp3", Frames(FrameSpec{}, 40001));
    for (int round = 0; round < 3; ++round) {
        CCloseWitness owner;
        auto* dialog = new CInfoDlg(path, nullptr, &owner);
        owner.dialog = dialog;
        dialog->show();
        // Round 0 closes at once, rounds 1 and 2 after 2 and 4 milliseconds. qWait also runs the
        // event loop, so updates posted by then can reach the window before it closes.
        if (round > 0) QTest::qWait(round * 2);  // closed at different points of the scan
        dialog->reject();
        // The window is gone without waiting for the worker.
        EXPECT_FALSE(dialog->isVisible());
        // Runs the event loop until the owner hears of the closing, for up to a minute. Blocking
        // on the worker instead would keep the closing message from being delivered.
        ASSERT_TRUE(QTest::qWaitFor([&owner] { return !owner.received.empty(); }, 60000));
        ProcessEvents();
        EXPECT_EQ(owner.Messages(), std::vector<int>{UWM_DETAILSCLOSED});
        // One entry is noted per message, so this list also shows that the owner was told once.
        EXPECT_EQ(owner.workerDone, std::vector<bool>{true})
            << "the dialog's end waits for its worker";
        // Stopped at a report: it never read the whole file.
        EXPECT_LT(dialog->Result().frames, 40000);
        // The owner is told of the closing but does not delete the dialog, so that is left to the
        // test, after its last look at the result.
        delete dialog;
    }
}

// What a worker posts while it scans: the record after every 2000 frames and at the end.
std::vector<Mp3Result> ReportsOf(const std::string& path) {
    // Keeps a copy of every record and returns 1, which lets the scan go on to the next.
    struct Sink : CMp3File::sink {
        std::vector<Mp3Result> reports;
        int Notify(const Mp3Result& r) override {
            reports.push_back(r);
            return 1;
        }
    } sink;
    CMp3File file;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(file.Open(path));
    Mp3Result r{};
    file.ProcessFrames(r, -1, &sink);
    return sink.reports;
}

TEST(InfoDialog, UpdatesFromTheWorkerRefillTheWindow) {
    const std::vector<Mp3Result> reports = ReportsOf(JointStereoFile("updates"));
    // The loop below pairs each report with an entry of frames[], which has three: for 4501 frames
    // the reports come at 2000, 4000 and 4500.
    ASSERT_EQ(reports.size(), 3u);
    // An empty file: the dialog's own worker ends without a word and the window stays empty.
    Dialog d(WriteTestFile("dialog_updates_empty.mp3", Bytes{}), nullptr);
    // Once this worker has ended, the only updates the window can get are those the test posts
    // itself.
    d.ScanToEnd();
    CInfoDlg& dlg = *d.dialog;
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 0);

    // Posts a record in the same form as the worker does, and delivers it at once so the window
    // can be checked after every step.
    const auto deliver = [&dlg](const Mp3Result& r) {
        PostMessage(&dlg, DetailsUpdate{kDetailsProgress, r, {}, {}});
        ProcessEvents();
    };
    // The "+" marks a record taken before the end of the file; the last report has read all frames
    // and goes without it.
    const char* frames[] = {"2000+", "4000+", "4500"};
    for (std::size_t i = 0; i < reports.size(); ++i) {
        deliver(reports[i]);
        // Still eleven rows after the second and third report: an update replaces the rows instead
        // of adding to them.
        ASSERT_EQ(Column(dlg.List(), 1).size(), 11u) << i;
        EXPECT_EQ(Column(dlg.List(), 1)[4], frames[i]);
        EXPECT_EQ(dlg.BitrateChart()->Values()[9], static_cast<float>(reports[i].bitrateHist[9]));
        EXPECT_EQ(dlg.Flags()[7]->isChecked(), reports[i].lastFrameWhole != 0) << i;
        EXPECT_TRUE(dlg.ShowsStereo());
        EXPECT_FALSE(dlg.BlockChart()->isHidden());
    }
    // The mode decides the joint-stereo chart on every update, and the block chart's height
    // follows.
    Mp3Result mono = reports.back();
    // Only the mode differs from the last report, so any change of layout comes from it alone.
    mono.mode = 3;
    deliver(mono);
    EXPECT_TRUE(dlg.StereoChart()->isHidden());
    EXPECT_TRUE(dlg.StereoCaption()->isHidden());
    EXPECT_EQ(dlg.BlockChart()->height(), dlg.BitrateChart()->height());
    // Back to joint stereo, to show that the hidden chart returns and the block chart gives up its
    // extra height again.
    deliver(reports.back());
    EXPECT_FALSE(dlg.StereoChart()->isHidden());
    // The block chart now shares its column with the joint-stereo chart and the caption, which
    // leaves it less than half of the bitrate chart's height.
    EXPECT_LT(dlg.BlockChart()->height(), dlg.BitrateChart()->height() / 2);
}

TEST(InfoDialog, NoticesForAClosedDialogAreDropped) {
    std::vector<std::string> boxes;
    tavlero_test::CFakePlatformServices services;
    services.showMessageBox = [&boxes](const std::string& text, const std::string&) {
        boxes.push_back(text);
    };
    const std::string path = JointStereoFile("late");
    const Mp3Result record = ScanOf(path);
    Dialog d(path, &record);
    // Closed before anything is posted, so both updates below reach a dialog that is already
    // closed but still exists.
    d.dialog->reject();
    Mp3Result other = record;
    // A count the file cannot give (it has 4500), so an update taken by mistake would show in the
    // result.
    other.frames = 7;
    PostMessage(d.dialog, DetailsUpdate{kDetailsProgress, other, {}, {}});
    // A failure normally opens a box and closes the window. Here it must do neither, or the owner
    // would get a second message.
    PostMessage(d.dialog, DetailsUpdate{kDetailsFailed, {}, "late", {}});
    ProcessEvents();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.dialog->Result().frames, record.frames);
    EXPECT_EQ(d.owner.Messages(), std::vector<int>{UWM_DETAILSCLOSED});
}

TEST(InfoDialog, TwoDialogsForOneFileScanIndependently) {
    const std::string path = JointStereoFile("twice");
    CMessageRecorder owner;
    auto* first = new CInfoDlg(path, nullptr, &owner);
    auto* second = new CInfoDlg(path, nullptr, &owner);
    first->show();
    second->show();
    // Closed while its scan may still be running. The second worker reads the same file and must
    // not notice.
    first->reject();
    ASSERT_TRUE(second->Worker().WaitDone(-1));
    // The first dialog's message needs the event loop, which did not run while the line above
    // blocked. The second dialog's updates are delivered by the same loop.
    ASSERT_TRUE(QTest::qWaitFor([&owner] { return !owner.received.empty(); }, 60000));
    ProcessEvents();
    // Only the first has gone; the second read the whole file on its own.
    ASSERT_EQ(owner.Messages(), std::vector<int>{UWM_DETAILSCLOSED});
    EXPECT_EQ(owner.received[0].dialog, static_cast<QWidget*>(first));
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->Result().frames, 4500);
    EXPECT_EQ(Column(second->List(), 1)[4], "4500");
    delete first;
    delete second;
}

TEST(InfoDialog, ChartsAndMappedControlsFollowTheWindowSize) {
    const std::string path = JointStereoFile("4");
    const Mp3Result record = ScanOf(path);
    Dialog d(path, &record);
    CInfoDlg& dlg = *d.dialog;
    // Geometries as opened, taken before the resize; the checks below compare the moves and the
    // growth with them.
    const QRect group = dlg.InfoGroup()->geometry();
    const QRect list = dlg.List()->geometry();
    const QRect bitrate = dlg.BitrateChart()->geometry();
    const QRect integrity = dlg.IntegrityGroup()->geometry();
    dlg.resize(dlg.width() + 300, dlg.height() + 120);
    ProcessEvents();
    // Moves by the full growth in both directions and keeps its size, so it stays at the same
    // distance from the bottom right corner.
    EXPECT_EQ(dlg.InfoGroup()->geometry(), group.translated(300, 120));
    EXPECT_EQ(dlg.List()->geometry(), list.translated(0, 120));  // down only, same width
    EXPECT_EQ(dlg.BitrateChart()->height(), bitrate.height() + 120);
    // The bitrate chart takes 200 of the 300 new pixels of width, but all 120 of the new height.
    EXPECT_EQ(dlg.BitrateChart()->width(), bitrate.width() + 200);
    // QRect's bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // it. The gap to the group must still be 10 pixels.
    EXPECT_EQ(dlg.StereoChart()->geometry().bottom() + 1, dlg.InfoGroup()->geometry().top() - 10);
    // Never smaller than it opened.
    EXPECT_EQ(dlg.minimumSize(), QSize(dlg.width() - 300, dlg.height() - 120));
    // The integrity section fills its own tab: it takes the new width and height.
    EXPECT_EQ(dlg.IntegrityGroup()->geometry(), integrity.adjusted(0, 0, 300, 120));
}

TEST(InfoDialog, CopyInfoPutsTheReportOnTheClipboard) {
    const std::string path = JointStereoFile("5");
    const Mp3Result record = ScanOf(path);
    Dialog d(path, &record);
    // Through the desktop's own door, to the real clipboard.
    CDesktopServices desktop;
    // Puts the real desktop services in place and keeps the ones they replace. The object is local
    // to this test, so the pointer has to be set back before it goes out of scope.
    CPlatformServices* previous = SetPlatformServices(&desktop);
    // Emptied first, so the text found afterwards can only come from the click.
    QGuiApplication::clipboard()->clear();
    d.dialog->findChild<QPushButton*>("copyInfo")->click();
    SetPlatformServices(previous);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              BuildCopyInfoText(record, path, VersionTitle(), MakerWebAddress()));
}

std::vector<std::string> IntegrityColumn(const CInfoDlg& dlg, int column) {
    return Column(dlg.IntegrityList(), column);
}

// The value beside the first row with this label. A missing label is reported by name and gives an
// empty string, so the test goes on and its own comparison normally fails too.
std::string IntegrityValue(const CInfoDlg& dlg, const std::string& label) {
    const std::vector<std::string> labels = IntegrityColumn(dlg, 0);
    const std::vector<std::string> values = IntegrityColumn(dlg, 1);
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == label) return values[i];
    ADD_FAILURE() << "no row " << label;
    return {};
}

// A given record comes with the list's report or without one; a scan of its own shows the
// report its worker posts once the walk has ended.
TEST(InfoDialog, TheIntegritySectionShowsTheReportItIsGivenOrThatItsWorkerPosts) {
    const std::string path = JointStereoFile("integrity");
    const Mp3Result record = ScanOf(path);
    IntegrityReport report;
    // The offset goes into the row's label, "erreur à l'octet 417", and the text into its value,
    // which is how the checks below find it.
    report.problems = {{"musicCrc", ProblemSeverity::Error, "audio modifié", 417}};
    {
        Dialog d(path, &record);
        EXPECT_EQ(d.dialog->IntegrityGroup()->title().toStdString(), "Étiquette LAME et intégrité");
        // With a record but no report there is nothing to wait for, so the section says so in a
        // single row.
        EXPECT_EQ(IntegrityColumn(*d.dialog, 1), (std::vector<std::string>{"non disponible"}));
    }
    {
        CMessageRecorder owner;
        // The fourth argument is the list's report. The rows are there right after construction,
        // before the window is shown or any event has run.
        auto dlg = std::make_unique<CInfoDlg>(path, &record, &owner, &report);
        EXPECT_EQ(IntegrityValue(*dlg, "erreur à l'octet 417"), "audio modifié");
        EXPECT_EQ(Column(dlg->List(), 0).size(), 11u);  // the attribute rows stay as they were
    }
    Dialog d(path, nullptr);
    // The worker may already have posted, but no event has been delivered yet, so the section
    // still shows its waiting text.
    EXPECT_EQ(IntegrityColumn(*d.dialog, 1),
              (std::vector<std::string>{"lecture du fichier en cours"}));
    d.ScanToEnd();
    EXPECT_EQ(IntegrityColumn(*d.dialog, 0)[0], "Étiquette LAME");
    EXPECT_EQ(IntegrityValue(*d.dialog, "Trames audio"), "4501");  // the first frame is audio
    // A report posted after the worker's own replaces what the section shows.
    PostMessage(d.dialog, DetailsUpdate{kDetailsIntegrity, {}, {}, report});
    ProcessEvents();
    EXPECT_EQ(IntegrityValue(*d.dialog, "erreur à l'octet 417"), "audio modifié");
}

// A file lame makes now: the section shows its tag as lame wrote it.
TEST(InfoDialog, TheIntegritySectionShowsTheTagOfARealLameFile) {
    // Writing an empty file yields its path in the test directory; sox then overwrites it with a
    // second of a 440 Hz tone in stereo.
    const std::string wav = WriteTestFile("dialog_tone.wav", Bytes{});
    if (std::system(("sox -R -D -n -r 44100 -c 2 -b 16 '" + wav + "' synth 1 sine 440 2>/dev/null")
                        .c_str()) != 0)
        GTEST_SKIP() << "sox is missing";
    const std::string mp3 = wav + ".mp3";
    ASSERT_EQ(std::system(("lame --quiet -V 2 '" + wav + "' '" + mp3 + "'").c_str()), 0);
    Dialog d(mp3, nullptr);
    d.ScanToEnd();
    const CInfoDlg& dlg = *d.dialog;
    EXPECT_EQ(IntegrityValue(dlg, "Version"), "LAME3.100");
    EXPECT_EQ(IntegrityValue(dlg, "Méthode VBR"), "4 (VBR (mtrh))");
    EXPECT_EQ(IntegrityValue(dlg, "Délai du codeur"), "576 échantillons");
    EXPECT_EQ(IntegrityValue(dlg, "Préréglage").substr(0, 2), "V2");
    // The first six characters are the CRC's value. They are cut off so the test depends on the
    // verdict behind them and not on the bytes lame produced.
    EXPECT_EQ(IntegrityValue(dlg, "CRC de l'étiquette").substr(6), " : OK");
    EXPECT_EQ(IntegrityValue(dlg, "CRC de la musique").substr(6), " : intact");
    EXPECT_EQ(IntegrityValue(dlg, "État"), "aucun problème");
}

// The integrity section has a tab of its own, so the first holds the original layout at its
// original height and the window fits a 768-pixel-high screen, title bar included.
TEST(InfoDialog, TheIntegritySectionHasItsOwnTabAndTheWindowFitsA768PixelScreen) {
    const std::string mp3 = tavlero_test::LameNoiseFile("dialog_fits.mp3", 2, "-V 2");
    if (mp3.empty()) GTEST_SKIP() << "sox or lame is missing";
    Dialog d(mp3, nullptr);
    d.ScanToEnd();
    CInfoDlg& dlg = *d.dialog;
    ASSERT_EQ(dlg.Tabs()->count(), 3);
    EXPECT_EQ(dlg.Tabs()->tabText(0).toStdString(), "Détails");
    EXPECT_EQ(dlg.Tabs()->tabText(1).toStdString(), "Intégrité");
    EXPECT_EQ(dlg.Tabs()->tabText(2).toStdString(), "Spectre");
    EXPECT_EQ(dlg.Tabs()->currentIndex(), 0);
    EXPECT_EQ(IntegrityValue(dlg, "Version"), "LAME3.100");  // a real tag fills the section

    const QSize hint = dlg.sizeHint();
    // The window opens at the size it asks for, so the height limit checked on the hint holds for
    // the real window too.
    EXPECT_EQ(hint, dlg.size());
    EXPECT_LE(hint.height(), 768 - 40) << "room for a title bar";
    // The first page is the original layout: its buttons are its lowest controls, near the bottom.
    QWidget* const close = dlg.findChild<QPushButton*>("close");
    // The list and the button share a parent, the first page, and the next check shows that the
    // integrity group lies outside it.
    EXPECT_EQ(close->parentWidget(), dlg.List()->parentWidget());
    EXPECT_FALSE(dlg.List()->parentWidget()->isAncestorOf(dlg.IntegrityGroup()));
    EXPECT_LT(close->parentWidget()->height() - close->geometry().bottom(), 20);

    // Each tab shows its own page only.
    EXPECT_TRUE(dlg.List()->isVisible());
    EXPECT_FALSE(dlg.IntegrityGroup()->isVisible());
    // Changing the tab swaps the visible page at once; no events need to be processed before the
    // checks.
    dlg.Tabs()->setCurrentIndex(CInfoDlg::kIntegrityTab);
    EXPECT_TRUE(dlg.IntegrityGroup()->isVisible());
    EXPECT_TRUE(dlg.IntegrityList()->isVisible());
    EXPECT_FALSE(dlg.List()->isVisible());
    EXPECT_FALSE(dlg.SpectrumPage()->isVisible());
    // The group is nested inside its page, so its corner is converted to the dialog's coordinates
    // before it is compared with the bottom of the tab bar.
    EXPECT_GE(dlg.IntegrityGroup()->mapTo(&dlg, QPoint(0, 0)).y(), dlg.Tabs()->geometry().bottom());
}

TEST(InfoDialog, TheViewsMakerOpensOneDialogPerRequest) {
    const DetailsDialogMaker& maker = GetDetailsDialogMaker();
    ASSERT_TRUE(maker);
    const std::string path = JointStereoFile("6");
    CMessageRecorder owner;
    std::vector<QWidget*> dialogs;
    for (bool withRecord : {true, false}) {
        // Built anew for each pass, because the maker takes it over by move together with the
        // record and report it owns.
        DetailsRequest request;
        request.path = path;
        if (withRecord) {
            request.result = std::make_unique<Mp3Result>(ScanOf(path));
            request.integrity = std::make_unique<IntegrityReport>();
            request.integrity->evidence = "from the list";
        }
        dialogs.push_back(maker(&owner, std::move(request)));
        auto* dlg = dynamic_cast<CInfoDlg*>(dialogs.back());
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->isVisible());
        // The same rule as for a dialog made directly: a record in the request means no scan, none
        // means the dialog starts its own worker.
        EXPECT_EQ(dlg->Worker().Started(), !withRecord);
        if (withRecord) {
            EXPECT_EQ(IntegrityValue(*dlg, "Indice"), "from the list");
        }
    }
    EXPECT_NE(dialogs[0], dialogs[1]);
    static_assert(!std::is_invocable_v<DetailsDialogMaker, QWidget*, std::string>,
                  "the maker takes a details request and nothing else");
    // The maker's dialogs belong to the caller here. They are deleted while the owner still
    // exists, the second one possibly in the middle of its scan, which its worker's destructor
    // stops and waits for.
    for (QWidget* w : dialogs) delete w;
}

}  // namespace
