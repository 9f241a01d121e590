// The door to the desktop without a desktop: the headless stand-in answers every question with
// the safe choice, and services put in place stand until they are taken away again.

#include "platform/platform_services.h"

#include <gtest/gtest.h>

#include <QtCore/QUrl>

#include "tests/support/fake_platform_services.h"

namespace {

TEST(PlatformServices, TheHeadlessStandInDoesNothingItCouldRegret) {
    CPlatformServices& headless = PlatformServices();
    std::string error;
    EXPECT_EQ(headless.MoveToTrash("/nonexistent/a.mp3", error), TrashOutcome::NoTrash);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(headless.ConfirmDelete(nullptr, {"/music/a.mp3"}));
    EXPECT_FALSE(headless.ConfirmPermanentDelete(nullptr, {"/music/a.mp3"}));
    EXPECT_EQ(headless.AskOverwrite(nullptr, "/music/a.mp3"), OverwriteAnswer::Cancel);
    EXPECT_EQ(headless.MakeTransferProgress(nullptr, true), nullptr);
    EXPECT_EQ(headless.ChooseExportPath(nullptr), "");
    EXPECT_EQ(headless.ChooseImagePath(nullptr, "/music/a.mp3.png"), "");
    EXPECT_FALSE(headless.OpenUrl(QUrl(QStringLiteral("https://example.org/"))));
    EXPECT_FALSE(headless.OpenFile("/music/a.mp3"));
    EXPECT_EQ(headless.ClipboardData(), nullptr);
    ::testing::internal::CaptureStderr();
    // The capture is already running, since only text written after it starts can be read back.
    // The check searches for the message, so other output on stderr does not fail it.
    headless.Alert("worker stuck");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("tavlero: worker stuck"),
              std::string::npos);
}

TEST(PlatformServices, ServicesPutInPlaceStandUntilTheEarlierOnesComeBack) {
    CPlatformServices& headless = PlatformServices();
    // Declared outside the scopes below: the lambdas hold them by reference, and they are read
    // after both fakes are gone.
    std::vector<std::string> outer, inner;
    {
        // Making a fake puts it in place and the end of its scope brings back the one before, so
        // nested fakes must go innermost first.
        tavlero_test::CFakePlatformServices first;
        first.alert = [&](const std::string& text) { outer.push_back(text); };
        EXPECT_EQ(&PlatformServices(), &first);
        {
            tavlero_test::CFakePlatformServices second;
            second.showMessageBox = [&](const std::string& text, const std::string&) {
                inner.push_back(text);
            };
            // The second fake has a handler for boxes only: "box" lands in inner, while "alert"
            // passes to the first and lands in outer.
            PlatformServices().ShowMessageBox("box", "");
            PlatformServices().Alert("alert");  // left unset: goes on to the first
        }
        EXPECT_EQ(&PlatformServices(), &first);
    }
    EXPECT_EQ(&PlatformServices(), &headless);
    EXPECT_EQ(inner, std::vector<std::string>{"box"});
    EXPECT_EQ(outer, std::vector<std::string>{"alert"});
    EXPECT_EQ(SetPlatformServices(nullptr), nullptr) << "the stand-in is in place as none";
}

}  // namespace
