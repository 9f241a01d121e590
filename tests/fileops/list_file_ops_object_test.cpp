// The file-operations object over a host of the test's own, with no list window: what it asks of
// the host and of the platform services, and what it tells the host after an operation.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QMimeData>
#include <QtWidgets/QWidget>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "filelist/window/list_file_ops.h"
#include "tests/support/fake_platform_services.h"
#include "tests/support/temp_folder.h"
#include "transfer/file_list_data.h"

namespace {

using tavlero_test::CFakePlatformServices;

// Stands in for the list window: plain fields supply the answers a test wants, and two counters
// record the calls back. The fields are read at each call, so a test can change them after the
// operations object has been built.
class CTestHost : public CFileOpsHost {
public:
    QWidget* FileOpsWidget() const override { return widget; }
    std::vector<std::string> SelectedPaths() const override { return selected; }
    std::optional<std::string> ShownFolder() const override { return folder; }
    bool ShowsFileType(const std::string& path) const override {
        // The size check keeps the subtraction from wrapping on short paths and also turns down a
        // bare ".mp3"; the comparison is case-sensitive.
        return path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0;
    }
    void AfterOperation() override { ++operations; }
    void AfterDrop() override { ++drops; }

    QWidget* widget = nullptr;
    std::vector<std::string> selected;
    std::optional<std::string> folder;
    int operations = 0;
    int drops = 0;
};

// Walks one file through the possible answers. The "trash failed" row says yes to the permanent
// question on purpose: the file staying and permanentAsked being false show that only NoTrash
// leads to that question, while Failed goes straight to an error. The host is told only in the two
// rows where the file is gone.
TEST(ListFileOpsObject, DeleteAsksThenTrashesAndDeletesForGoodOnlyWhatTheUserAllowed) {
    const struct {
        const char* name;
        bool confirm;
        TrashOutcome trash;
        bool confirmPermanent;
        bool gone;
        bool permanentAsked;
        int operations;
        bool error;
    } cases[] = {
        {"declined", false, TrashOutcome::Trashed, false, false, false, 0, false},
        {"trashed", true, TrashOutcome::Trashed, false, true, false, 1, false},
        {"no trash, kept", true, TrashOutcome::NoTrash, false, false, true, 0, false},
        {"no trash, deleted", true, TrashOutcome::NoTrash, true, true, true, 1, false},
        {"trash failed", true, TrashOutcome::Failed, true, false, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since two of the cases remove the file.
        TempFolder dir("file-ops-object");
        const std::string file = dir / "a.mp3";
        ASSERT_TRUE(WriteBytes(file, "a"));
        CFakePlatformServices services;
        std::vector<std::string> asked, trashed, errors;
        bool permanentAsked = false;
        services.confirmDelete = [&](QWidget*, const std::vector<std::string>& paths) {
            asked = paths;
            return c.confirm;
        };
        // Only the Trashed outcome moves the file away. With NoTrash it stays put, so when it is
        // gone in "no trash, deleted" the operations object must have removed it itself.
        services.moveToTrash = [&](const std::string& path, std::string& error) {
            trashed.push_back(path);
            if (c.trash == TrashOutcome::Trashed)
                std::rename(path.c_str(), (dir / "trashed.mp3").c_str());
            else
                error = "refused";
            return c.trash;
        };
        services.confirmPermanentDelete = [&](QWidget*, const std::vector<std::string>&) {
            permanentAsked = true;
            return c.confirmPermanent;
        };
        services.showError = [&](QWidget*, const std::string& text) { errors.push_back(text); };
        CTestHost host;
        host.selected = {file};
        CListFileOps ops(host);
        ops.Delete();
        EXPECT_EQ(asked, std::vector<std::string>{file});
        // A declined first question must leave the trash untouched, which is why the "declined"
        // row can carry any trash outcome.
        EXPECT_EQ(trashed, c.confirm ? std::vector<std::string>{file} : std::vector<std::string>{});
        EXPECT_EQ(Exists(file), !c.gone);
        EXPECT_EQ(permanentAsked, c.permanentAsked);
        EXPECT_EQ(host.operations, c.operations);
        ASSERT_EQ(errors.size(), c.error ? 1u : 0u);
        if (c.error) {
            // The message is a heading followed by a line with the path, a colon and the reason
            // the trash gave, here "refused".
            EXPECT_EQ(errors[0], "Impossible de supprimer :\n" + file + ": refused\n");
        }
    }
}

// The second argument chooses a move (true) or a copy (false), and the result is false as soon as
// one path fails. The same vector is passed twice: it holds a.mp3 after the first call and only
// missing.mp3 after the second, so it is replaced rather than added to.
TEST(ListFileOpsObject, TransfersGoIntoTheShownFolderAndNowhereWithoutOne) {
    TempFolder dir("file-ops-object");
    ASSERT_TRUE(WriteBytes(dir / "a.mp3", "a"));
    CFakePlatformServices services;
    std::vector<std::string> errors;
    services.showError = [&](QWidget*, const std::string& text) { errors.push_back(text); };
    CTestHost host;
    CListFileOps ops(host);
    std::vector<std::string> left;

    // Dropped files shown: no folder to copy into, and nothing is done.
    EXPECT_FALSE(ops.TransferInto({dir / "a.mp3"}, false, &left));
    EXPECT_EQ(left, std::vector<std::string>{dir / "a.mp3"});
    EXPECT_EQ(host.operations, 0);

    // Set after the object was built, so the folder has to be asked for at each transfer.
    host.folder = dir.Path() + "/shown";
    ASSERT_EQ(::mkdir(host.folder->c_str(), 0700), 0);
    // One path works and one fails: the good file is still moved, the host hears once, and one
    // error names the other.
    EXPECT_FALSE(ops.TransferInto({dir / "a.mp3", dir / "missing.mp3"}, true, &left));
    EXPECT_EQ(ReadBytes(*host.folder + "/a.mp3"), "a");
    EXPECT_FALSE(Exists(dir / "a.mp3"));
    EXPECT_EQ(left, std::vector<std::string>{dir / "missing.mp3"});
    EXPECT_EQ(host.operations, 1) << "the host hears of what was written";
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves the wording of the reason after the
    // colon open.
    EXPECT_EQ(errors[0].rfind("Impossible de d\xC3\xA9placer :\n" + dir / "missing.mp3: ", 0), 0u)
        << errors[0];

    // Nothing written: the host has nothing to look at again.
    errors.clear();
    // Called without the vector, which is optional. The counter staying at 1 shows that a transfer
    // that wrote nothing does not notify the host.
    EXPECT_FALSE(ops.TransferInto({dir / "missing.mp3"}, false));
    EXPECT_EQ(host.operations, 1);
    EXPECT_EQ(errors.size(), 1u);
}

// The first row answers "dropped" although it has no widget, so its zero counts prove that runDrag
// is not reached at all, not that the drop was refused.
TEST(ListFileOpsObject, ADragTellsTheHostOnlyWhenItEndedWithADrop) {
    QWidget list;
    const struct {
        const char* name;
        QWidget* widget;
        bool dropped;
        int drags;
        int drops;
    } cases[] = {
        {"the list is gone", nullptr, true, 0, 0},
        {"no drop", &list, false, 1, 0},
        {"dropped", &list, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFakePlatformServices services;
        int drags = 0;
        std::vector<std::string> dragged;
        services.runDrag = [&](QWidget* source, std::unique_ptr<QMimeData> data) {
            ++drags;
            EXPECT_EQ(source, &list);
            // The paths are copied out here because the lambda owns the data, which is destroyed
            // when it returns.
            dragged = FileListPaths(*data);
            return c.dropped;
        };
        CTestHost host;
        host.widget = c.widget;
        host.selected = {"/music/a.mp3", "/music/b.mp3"};
        CListFileOps ops(host);
        ops.BeginDrag();
        EXPECT_EQ(drags, c.drags);
        EXPECT_EQ(host.drops, c.drops);
        // Without a drag the vector stays empty while the host still has a selection, so the two
        // are compared only when a drag ran.
        if (c.drags) {
            EXPECT_EQ(dragged, host.selected);
        }
    }
}

}  // namespace
