// tavlero-scan over the shared corpus of real files against what independent tools say about
// them (manifest.tsv). Every difference that the scanner's rules call for is named here.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <map>

#include "cli_test_support.h"
#include "tests/support/tsv.h"

namespace {

using Row = TsvRow;

// The manifest's rows by path.
std::map<std::string, Row> ReadManifest(const std::string& path) {
    std::map<std::string, Row> rows;
    for (Row& row : ReadTsv(path)) {
        const std::string key = row["path"];
        rows[key] = std::move(row);
    }
    return rows;
}

int Number(const std::string& text) { return text.empty() ? -1 : std::stoi(text); }

TEST(Corpus, RecursiveJsonScanAgreesWithTheManifest) {
    const std::string corpus = TAVLERO_CORPUS_DIR;
    if (!std::filesystem::exists(corpus + "/manifest.tsv"))
        GTEST_SKIP() << "no corpus at " << corpus;
    const auto manifest = ReadManifest(corpus + "/manifest.tsv");
    ASSERT_FALSE(manifest.empty());

    const RunResult r = RunScan({"-r", "--format", "json", corpus});
    EXPECT_EQ(r.exitCode, 1) << "the corpus holds files that are not MP3";
    QJsonParseError error{};
    const QJsonArray files =
        QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError);

    int compared = 0;
    int mp3Files = 0;
    for (const auto& [path, row] : manifest) {
        mp3Files += path.size() > 4 && path.substr(path.size() - 4) == ".mp3";
    }
    // Only the files of the default type are taken from folders.
    EXPECT_EQ(files.size(), mp3Files);

    for (const QJsonValue v : files) {
        const QJsonObject o = v.toObject();
        const std::string fullPath = o["path"].toString().toStdString();
        const std::string path = fullPath.substr(corpus.size() + 1);
        SCOPED_TRACE(path);
        ASSERT_TRUE(manifest.count(path));
        const Row& m = manifest.at(path);
        // mp3val counts every frame, the Xing/Info frame included (mediainfo and mpg123 leave
        // that one out of theirs).
        const int frames = Number(m.at("frames_mp3val"));
        const std::string status = o["status"].toString().toStdString();

        if (status == "not MP3") {
            // The first check looks for four chained frames from the middle of the file, with
            // the fifth header and four more bytes inside it: a file of a dozen frames or
            // fewer (or none) fails it.
            EXPECT_LE(frames, 11);
            continue;
        }
        if (status == "failed") {
            // The middle held bytes that looked like a chain of headers, the whole file none.
            EXPECT_EQ(frames, 0);
            EXPECT_EQ(o["error"].toString().toStdString(),
                      "Cannot find valid mp3 header, scanning failed\n");
            continue;
        }
        ASSERT_EQ(status, "scanned");
        ++compared;
        EXPECT_EQ(o["layer"].toInt(), Number(m.at("layer")));
        EXPECT_EQ(o["lsf"].toInt(), m.at("mpeg_version") == "1" ? 0 : 1);
        const bool mixedStreams =
            m.at("mp3val_messages").find("Different MPEG versions or layers") != std::string::npos;
        if (!mixedStreams) {
            EXPECT_EQ(o["sampleRate"].toInt(), Number(m.at("sample_rate")));
        }
        // The sample rate follows a change mid-stream; the other tools give the first one.

        const int counted = o["frames"].toInt();
        const int syncErrors = o["syncErrors"].toInt();
        if (o["allFramesRead"].toInt() == 0) {
            // Stopped by the frame limit of the first pass, the encoder known.
            EXPECT_EQ(counted, 1000);
            EXPECT_NE(o["encoder"].toString(), QStringLiteral("Unknown"));
            EXPECT_GT(frames, 1001);
        } else if (syncErrors == 0) {
            // The first frame only gives the stream's values and is not counted.
            EXPECT_EQ(counted, frames - 1);
        } else {
            // Each rejected frame is counted once as the failed attempt; frames before a
            // damaged spot that do not start four chained headers are passed over by the sync
            // search that finds the first frame.
            EXPECT_LE(counted, frames - 1 + syncErrors);
            EXPECT_GE(counted, frames - 1 - 2 * syncErrors);
        }
    }
    EXPECT_GT(compared, 150);
}

}  // namespace
