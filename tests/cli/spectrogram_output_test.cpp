// tavlero-scan --spectrogram on the real program over sox and lame files: one PNG per file named
// after it, files of the same name in different folders kept apart, the folder made when
// missing, a folder that cannot take pictures refused before the scan, and the picture the same
// as the spectrum library draws for the file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "cli/picture_files.h"
#include "cli/scan_command.h"
#include "cli_test_support.h"
#include "json_output.h"
#include "spectrum/png_writer.h"
#include "spectrum/spectrogram_picture.h"
#include "tests/support/dac_override.h"

namespace {

class SpectrogramOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<CTempDir>();
        const std::string wav = File("source.wav");
        MakeNoiseWithTones(wav, 4);
        MakeFolder(File("music"));
        MakeFolder(File("music/a"));
        MakeFolder(File("music/b"));
        // Two files of one name with different cut-offs, and one of a name of its own.
        Shell("lame --quiet -b 128 " + Quote(wav) + " " + Quote(File("music/a/song.mp3")));
        Shell("lame --quiet -V 0 " + Quote(wav) + " " + Quote(File("music/b/song.mp3")));
        Shell("lame --quiet -b 192 " + Quote(wav) + " " + Quote(File("music/solo 100%.mp3")));
        WriteFile(File("synthetic.mp3"), SyntheticStream(40, 0));
        WriteFile(File("text.mp3"), "This is not an MP3 file, only some words.\n");
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static std::string File(const std::string& name) { return *s_dir / name; }

    static std::unique_ptr<CTempDir> s_dir;
};

std::unique_ptr<CTempDir> SpectrogramOutput::s_dir;

TEST(SpectrogramFileNames, SharedNamesTakeTheirWholePathAndNoTwoPicturesMeet) {
    const struct {
        std::vector<std::string> paths;
        std::vector<std::string> names;
    } cases[] = {
        {{"a/x.mp3", "b/y.mp3"}, {"x.mp3.png", "y.mp3.png"}},
        {{"a/x.mp3", "b/x.mp3", "y.mp3"}, {"a%2Fx.mp3.png", "b%2Fx.mp3.png", "y.mp3.png"}},
        {{"/m/x.mp3", "x.mp3"}, {"%2Fm%2Fx.mp3.png", "x.mp3.png"}},
        // A name that looks like an escaped path stays apart from the path it looks like.
        {{"a%2Fx.mp3", "a/x.mp3", "b/x.mp3"},
         {"a%252Fx.mp3.png", "a%2Fx.mp3.png", "b%2Fx.mp3.png"}},
        {{"100%.mp3"}, {"100%25.mp3.png"}},
    };
    for (const auto& c : cases) {
        std::vector<ScanTarget> targets;
        for (const std::string& p : c.paths) targets.push_back({p, {}});
        EXPECT_EQ(SpectrogramFileNames(targets), c.names) << c.paths[0];
    }
}

TEST_F(SpectrogramOutput, OnePicturePerFileNamedAfterItInAFolderMadeForThem) {
    const std::string out = File("pictures/made/here");
    const RunResult plain = RunScan({"-r", File("music")});
    const RunResult r = RunScan({"-r", "--spectrogram", out, File("music")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, plain.out) << "the pictures leave the report as it was";
    const std::string music = File("music");
    auto escaped = [](std::string path) {
        std::string out;
        for (char c : path) out += c == '/' ? std::string("%2F") : std::string(1, c);
        return out;
    };
    EXPECT_EQ(NamesInFolder(out), (std::vector<std::string>{escaped(music + "/a/song.mp3") + ".png",
                                                            escaped(music + "/b/song.mp3") + ".png",
                                                            "solo 100%25.mp3.png"}));
    const std::string a = ReadBytes(out + "/" + escaped(music + "/a/song.mp3") + ".png");
    const std::string b = ReadBytes(out + "/" + escaped(music + "/b/song.mp3") + ".png");
    EXPECT_EQ(a.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_NE(a, b) << "each file has its own picture";

    // A second run writes the same pictures in place of the first ones.
    const RunResult again = RunScan({"-r", "--spectrogram", out, File("music")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(NamesInFolder(out).size(), 3u);
    EXPECT_EQ(ReadBytes(out + "/" + escaped(music + "/a/song.mp3") + ".png"), a);
}

// The scanner's picture is the library's, drawn with the cut-off --spectrum reports as expected.
TEST_F(SpectrogramOutput, ThePictureIsTheLibrarysForTheFileAndItsCutoffs) {
    CTempDir out;
    const std::string song = File("music/a/song.mp3");
    const QJsonObject o =
        JsonOfOneFile(song, {"--spectrum", "--spectrogram", out.Path()})["spectrum"].toObject();
    ASSERT_EQ(o["verdict"].toString().toStdString(), "consistent");
    SpectrumOptions options;
    options.gridColumns = kSpectrogramColumns;
    options.gridRows = kSpectrogramRows;
    const SpectrumAnalysis analysis = AnalyseSpectrumFile(song, options);
    ASSERT_TRUE(analysis.decoded);
    EXPECT_EQ(analysis.cliff.cutoffHz, o["cutoffHz"].toDouble());
    const std::string expected =
        EncodePng(RenderAnalysedSpectrogram(analysis, o["expectedCutoffHz"].toDouble()));
    EXPECT_EQ(ReadBytes(out / "song.mp3.png"), expected);
}

TEST_F(SpectrogramOutput, FilesWithoutAPictureAreNamedAndOnlyAFailedWriteFailsTheRun) {
    CTempDir out;
    // Frames no encoder made still decode to a picture, and keep the exit status they have
    // without one; a file that is not MP3 makes no row, the usual line and no picture.
    const RunResult odd = RunScan({"--spectrogram", out.Path(), File("synthetic.mp3")});
    const RunResult oddPlain = RunScan({File("synthetic.mp3")});
    EXPECT_EQ(odd.exitCode, oddPlain.exitCode);
    EXPECT_EQ(odd.err, oddPlain.err);
    EXPECT_EQ(NamesInFolder(out.Path()), std::vector<std::string>{"synthetic.mp3.png"});
    std::filesystem::remove(out / "synthetic.mp3.png");
    const RunResult text = RunScan({"--spectrogram", out.Path(), File("text.mp3")});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.err.find("spectrogram"), std::string::npos) << text.err;
    EXPECT_TRUE(NamesInFolder(out.Path()).empty());

    // A folder where a picture should go: that picture fails, the next file still gets its own.
    MakeFolder(out / "song.mp3.png");
    const RunResult r = RunScan({"-j", "1", "--spectrogram", out.Path(), File("music/a/song.mp3"),
                                 File("music/solo 100%.mp3")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write '" + out / "song.mp3.png" + "': "), std::string::npos)
        << r.err;
    EXPECT_EQ(NamesInFolder(out.Path()),
              (std::vector<std::string>{"solo 100%25.mp3.png", "song.mp3.png"}));
    EXPECT_TRUE(std::filesystem::is_directory(out / "song.mp3.png"));
}

TEST_F(SpectrogramOutput, AFolderThatCannotTakePicturesStopsTheRunBeforeTheScan) {
    CTempDir base;
    WriteFile(base / "file", "x");
    const std::string song = File("music/a/song.mp3");
    const struct {
        std::string folder;
        const char* reason;
    } cases[] = {
        {base / "file", "Not a directory"},
        {base / "file/below", "Not a directory"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunScan({"--spectrogram", c.folder, song});
        EXPECT_EQ(r.exitCode, 2) << c.folder;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("cannot write pictures to '" + c.folder + "': " + c.reason),
                  std::string::npos)
            << r.err;
    }
    const RunResult empty = RunScan({"--spectrogram=", song});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.err.find("--spectrogram needs a folder"), std::string::npos) << empty.err;

    // A folder without write permission, for a user the permissions bind.
    MakeFolder(base / "locked");
    ASSERT_EQ(chmod((base / "locked").c_str(), 0555), 0);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int code;
    {
        tavlero_test::CDacOverrideDropped asAUser;
        code = RunScanCommand({"--spectrogram", base / "locked", song}, out, err, false);
    }
    std::rewind(err);
    char line[512] = {};
    const std::string message = std::fgets(line, sizeof line, err) ? line : "";
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(code, 2);
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
    EXPECT_TRUE(NamesInFolder(base / "locked").empty());
}

}  // namespace
