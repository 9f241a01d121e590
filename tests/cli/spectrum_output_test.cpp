// tavlero-scan --spectrum on the real program: the members and columns it adds, the expected
// cut-off taken from the LAME tag or the bitrate, a transcode found, files that do not decode,
// and the outputs without the option left as they were.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "cli/report_writers.h"
#include "cli_test_support.h"
#include "json_output.h"

namespace {

class SpectrumOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<CTempDir>();
        // Full-band noise with tones: an encoder's low-pass leaves a clear cliff in it.
        const std::string wav = File("noise.wav");
        MakeNoiseWithTones(wav, 6);
        // A low-pass above the rate's default: the tag's value, not the bitrate's, is expected.
        Shell("lame --quiet -b 128 --lowpass 19 " + Quote(wav) + " " + Quote(File("cbr128.mp3")));
        // -t: no LAME tag, so the expected cut-off comes from the bitrate alone.
        Shell("lame --quiet -b 320 -t " + Quote(wav) + " " + Quote(File("untagged320.mp3")));
        // A 96 kbit/s encode decoded and encoded again at 320: its cliff stays near 15 kHz.
        Shell("lame --quiet -b 96 --resample 44.1 " + Quote(wav) + " " +
              Quote(File("first96.mp3")));
        Shell("lame --quiet --decode " + Quote(File("first96.mp3")) + " " +
              Quote(File("decoded96.wav")));
        Shell("lame --quiet -b 320 " + Quote(File("decoded96.wav")) + " " +
              Quote(File("transcode320.mp3")));
        // Frame headers whose audio is not a Layer III stream anyone could decode.
        WriteFile(File("synthetic.mp3"), SyntheticStream(40, 0));
        WriteFile(File("text.mp3"), "This is not an MP3 file, only some words.\n");
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static std::string File(const std::string& name) { return *s_dir / name; }

    static QJsonObject JsonOf(const std::string& path, const std::vector<std::string>& options) {
        return JsonOfOneFile(path, options);
    }

    static std::unique_ptr<CTempDir> s_dir;
};

std::unique_ptr<CTempDir> SpectrumOutput::s_dir;

TEST_F(SpectrumOutput, VerdictsOfAGenuineEncodeATranscodeAndAnUntaggedFile) {
    struct Case {
        const char* file;
        const char* verdict;
        bool sourceGiven;
        double expectedMinHz, expectedMaxHz;  // the expected cut-off
    };
    // 128k: the tag's low-pass (19 kHz, where the rate alone gives 17); untagged 320k: lame's
    // default for the rate (20.5 kHz); the transcode: its tag's 320k low-pass, and the cliff
    // of the 96k encode.
    const Case cases[] = {
        {"cbr128.mp3", "consistent", false, 18900, 19100},
        {"untagged320.mp3", "consistent", false, 20000, 21000},
        {"transcode320.mp3", "lossy-source", true, 20000, 21000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QJsonObject o = JsonOf(File(c.file), {"--spectrum"});
        ASSERT_TRUE(o["spectrum"].isObject());
        const QJsonObject s = o["spectrum"].toObject();
        EXPECT_EQ(s["verdict"].toString().toStdString(), c.verdict);
        EXPECT_GE(s["expectedCutoffHz"].toDouble(), c.expectedMinHz);
        EXPECT_LE(s["expectedCutoffHz"].toDouble(), c.expectedMaxHz);
        EXPECT_TRUE(s["cutoffHz"].isDouble());
        EXPECT_TRUE(s["cliffDb"].isDouble());
        EXPECT_EQ(s["sourceKbps"].isDouble(), c.sourceGiven);
        EXPECT_GT(s["confidence"].toDouble(), 0.0);
        EXPECT_LE(s["confidence"].toDouble(), 1.0);
        const QJsonValue lowpass = o["lameTag"].toObject()["lowpassHz"];
        if (lowpass.toInt() > 0) {
            EXPECT_EQ(s["expectedCutoffHz"].toDouble(), lowpass.toDouble());
        }
    }
    const QJsonObject transcode = JsonOf(File("transcode320.mp3"), {"--spectrum"});
    const QJsonObject s = transcode["spectrum"].toObject();
    EXPECT_LT(s["cutoffHz"].toDouble(), 17000);
    EXPECT_GE(s["sourceKbps"].toInt(), 64);
    EXPECT_LE(s["sourceKbps"].toInt(), 128);
}

TEST_F(SpectrumOutput, AFileThatDoesNotDecodeIsInconclusiveAndKeepsItsExitStatus) {
    for (const char* file : {"synthetic.mp3", "cbr128.mp3"}) {
        SCOPED_TRACE(file);
        const RunResult plain = RunScan({"--format", "json", File(file)});
        const RunResult spectrum = RunScan({"--format", "json", "--spectrum", File(file)});
        EXPECT_EQ(spectrum.exitCode, plain.exitCode);
    }
    const QJsonObject s = JsonOf(File("synthetic.mp3"), {"--spectrum"})["spectrum"].toObject();
    EXPECT_EQ(s["verdict"].toString().toStdString(), "inconclusive");
    EXPECT_TRUE(s["sourceKbps"].isNull());
    EXPECT_EQ(s["confidence"].toDouble(), 0.0);

    // A file that is no MP3 makes no row and has no spectrum, as it has no other figures.
    const RunResult text = RunScan({"--format", "json", "--spectrum", File("text.mp3")});
    EXPECT_EQ(text.exitCode, 1);
    const QJsonArray a = JsonOutput(text);
    ASSERT_EQ(a.size(), 1);
    EXPECT_FALSE(a[0].toObject().contains("spectrum"));
}

TEST_F(SpectrumOutput, WithoutTheOptionTheOutputsAreUnchangedAndWithItOnlyGrow) {
    const std::string files[] = {File("cbr128.mp3"), File("transcode320.mp3")};
    // JSON: the same members with the same values, and "spectrum" only with the option.
    const RunResult plain = RunScan({"--format", "json", "-j", "1", files[0], files[1]});
    const RunResult spectrum =
        RunScan({"--format", "json", "-j", "1", "--spectrum", files[0], files[1]});
    const QJsonArray before = JsonOutput(plain);
    const QJsonArray after = JsonOutput(spectrum);
    ASSERT_EQ(before.size(), 2);
    ASSERT_EQ(after.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QJsonObject o = after[i].toObject();
        EXPECT_FALSE(before[i].toObject().contains("spectrum"));
        EXPECT_TRUE(o.contains("spectrum"));
        o.remove("spectrum");
        EXPECT_EQ(o, before[i].toObject());
    }

    // CSV: every old column first, byte for byte, and the six new ones after them.
    const RunResult csvPlain = RunScan({"--format", "csv", "-j", "1", files[0], files[1]});
    const RunResult csvSpectrum =
        RunScan({"--format", "csv", "-j", "1", "--spectrum", files[0], files[1]});
    const std::vector<std::string> names = CsvHeaderNames(true);
    const std::vector<std::string> oldNames = CsvHeaderNames();
    ASSERT_EQ(names.size(), oldNames.size() + 6);
    EXPECT_TRUE(std::equal(oldNames.begin(), oldNames.end(), names.begin()));
    const std::vector<std::string> added(names.end() - 6, names.end());
    EXPECT_EQ(added, (std::vector<std::string>{"spectrum.cutoffHz", "spectrum.expectedCutoffHz",
                                               "spectrum.cliffDb", "spectrum.verdict",
                                               "spectrum.sourceKbps", "spectrum.confidence"}));
    std::size_t plainStart = 0, spectrumStart = 0;
    for (int line = 0; line < 3; ++line) {
        const std::size_t plainEnd = csvPlain.out.find("\r\n", plainStart);
        const std::size_t spectrumEnd = csvSpectrum.out.find("\r\n", spectrumStart);
        ASSERT_NE(plainEnd, std::string::npos);
        ASSERT_NE(spectrumEnd, std::string::npos);
        const std::string old = csvPlain.out.substr(plainStart, plainEnd - plainStart);
        const std::string grown =
            csvSpectrum.out.substr(spectrumStart, spectrumEnd - spectrumStart);
        EXPECT_EQ(grown.substr(0, old.size()), old);
        EXPECT_EQ(grown[old.size()], ',');
        plainStart = plainEnd + 2;
        spectrumStart = spectrumEnd + 2;
    }
    EXPECT_EQ(csvPlain.out.size(), plainStart);

    // The table knows no spectrum: the option leaves it as it is.
    EXPECT_EQ(RunScan({"--spectrum", "-j", "1", files[0], files[1]}).out,
              RunScan({"-j", "1", files[0], files[1]}).out);
}

}  // namespace
