// tavlero-scan's integrity report in its outputs: the JSON members and their types, the CSV
// columns, --verify and the "Problèmes" column of the table and XML, run on the real program.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <memory>

#include "cli/report_writers.h"
#include "cli_test_support.h"
#include "filelist/export_writers.h"
#include "json_output.h"

namespace {

class IntegrityOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<CTempDir>();
        EncodeWithLame(File("cbr.mp3"), 3, "-b 128");
        // -t: no Info frame, so no LAME tag and no encoder delay to take off.
        EncodeWithLame(File("untagged.mp3"), 3, "-b 128 -t");
        WriteFile(File("text.mp3"), "This is not an MP3 file, only some words.\n");
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static std::string File(const std::string& name) { return *s_dir / name; }

    static QJsonObject JsonOf(const std::string& path, const std::vector<std::string>& options) {
        std::vector<std::string> args = {"--format", "json"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(path);
        const RunResult r = RunScan(args);
        const QJsonArray a = JsonOutput(r);
        EXPECT_EQ(a.size(), 1) << r.out;
        return a.isEmpty() ? QJsonObject() : a[0].toObject();
    }

    static std::unique_ptr<CTempDir> s_dir;
};

std::unique_ptr<CTempDir> IntegrityOutput::s_dir;

// The worst problem's text as the JSON gives it, "" without one: what the column shows.
std::string WorstProblemText(const QJsonObject& o) {
    const QJsonArray problems = o["problems"].toArray();
    return problems.isEmpty() ? std::string()
                              : problems[0].toObject()["text"].toString().toStdString();
}

// The cells of one CSV line; a quoted cell may hold commas and doubled quotes.
std::vector<std::string> CsvCells(const std::string& line) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

TEST_F(IntegrityOutput, AFileWithoutTagGivesNullsWhereThereIsNothingToSay) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--verify"}}) {
        SCOPED_TRACE(options.empty() ? "plain" : "--verify");
        const QJsonObject o = JsonOf(File("untagged.mp3"), options);
        EXPECT_TRUE(o.contains("lameTag"));
        EXPECT_TRUE(o["lameTag"].isNull());
        const QJsonObject exact = o["exact"].toObject();
        EXPECT_TRUE(exact["audioFrames"].isDouble());
        EXPECT_TRUE(exact["durationMs"].isDouble());
        EXPECT_TRUE(exact.contains("gaplessSamples"));
        EXPECT_TRUE(exact["gaplessSamples"].isNull()) << "no delay nor padding to take off";
        EXPECT_TRUE(exact["bitrateKbps"].isDouble());
        const QJsonObject crc = o["frameCrc"].toObject();
        EXPECT_EQ(crc["protected"].toInt(-1), 0) << "lame protects no frame without -p";
        EXPECT_EQ(crc["errors"].toInt(-1), 0);
        EXPECT_TRUE(crc["firstErrorOffsets"].isArray());
        EXPECT_TRUE(o["problems"].isArray());
        EXPECT_TRUE(o["evidence"].isString());
    }
}

TEST_F(IntegrityOutput, FilesWithoutAResultGetNoIntegrityMembers) {
    const QJsonObject o = JsonOf(File("text.mp3"), {"--verify"});
    EXPECT_EQ(o["status"].toString().toStdString(), "not MP3");
    for (const char* member : {"lameTag", "exact", "frameCrc", "problems", "evidence"})
        EXPECT_FALSE(o.contains(member)) << member;
}

TEST_F(IntegrityOutput, JsonMembersInTheirOrderAfterTheXingObject) {
    const RunResult r = RunScan({"--format", "json", File("untagged.mp3")});
    const auto at = [&](const std::string& text) { return r.out.find(text); };
    const std::size_t xing = at("\"xing\":{");
    ASSERT_NE(xing, std::string::npos) << r.out;
    std::size_t last = xing;
    for (const char* member : {"\"lameTag\":null", "\"exact\":{\"audioFrames\":",
                               "\"frameCrc\":{\"protected\":", "\"problems\":[", "\"evidence\":"}) {
        const std::size_t here = at(member);
        EXPECT_NE(here, std::string::npos) << member;
        EXPECT_GT(here, last) << member;
        last = here;
    }
}

TEST_F(IntegrityOutput, CsvAppendsTheSameFieldsAsFlatColumns) {
    const std::vector<std::string> names = CsvHeaderNames();
    const std::vector<std::string> added = {"lameTag.version",
                                            "lameTag.revision",
                                            "lameTag.vbrMethod",
                                            "lameTag.lowpassHz",
                                            "lameTag.peak",
                                            "lameTag.trackGainDb",
                                            "lameTag.albumGainDb",
                                            "lameTag.athType",
                                            "lameTag.abrBitrate",
                                            "lameTag.encoderDelay",
                                            "lameTag.encoderPadding",
                                            "lameTag.noiseShaping",
                                            "lameTag.stereoMode",
                                            "lameTag.unwise",
                                            "lameTag.sourceRate",
                                            "lameTag.mp3GainDb",
                                            "lameTag.surround",
                                            "lameTag.preset",
                                            "lameTag.musicLength",
                                            "lameTag.musicCrc",
                                            "lameTag.tagCrc",
                                            "lameTag.tagCrcOk",
                                            "lameTag.tagCrcRule",
                                            "lameTag.musicCrcOk",
                                            "lameTag.musicCrcVerdict",
                                            "exact.audioFrames",
                                            "exact.durationMs",
                                            "exact.gaplessSamples",
                                            "exact.bitrateKbps",
                                            "frameCrc.protected",
                                            "frameCrc.errors",
                                            "frameCrc.firstErrorOffsets",
                                            "problems.kind",
                                            "problems.severity",
                                            "problems.text",
                                            "problems.offset",
                                            "evidence"};
    ASSERT_GT(names.size(), added.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(added.size()),
                                       names.end()),
              added);
    EXPECT_EQ(names[names.size() - added.size() - 1], "xing.toc") << "appended after the old";

    // Every row has a cell for every column, with a result or without one.
    const RunResult r =
        RunScan({"--format", "csv", "--verify", File("untagged.mp3"), File("text.mp3")});
    EXPECT_EQ(r.exitCode, 1) << "the text file is no MP3";
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < r.out.size();) {
        const std::size_t end = r.out.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(r.out.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 3u) << r.out;
    for (const std::string& line : lines) EXPECT_EQ(CsvCells(line).size(), names.size()) << line;
}

TEST_F(IntegrityOutput, TheProblemColumnInTheTableAndXmlOnlyWhenAsked) {
    const std::string path = File("cbr.mp3");
    const std::string worst = WorstProblemText(JsonOf(path, {"--verify"}));

    const RunResult plain = RunScan({path});
    EXPECT_EQ(plain.out.find("Problèmes"), std::string::npos) << plain.out;

    const RunResult table = RunScan({"--verify", "--columns", "Nom,Problemes", path});
    EXPECT_EQ(table.exitCode, 0) << table.err;
    const CColumnCatalogue catalogue;
    EXPECT_EQ(table.out, TextExportHead(catalogue, {kColumnName, kColumnProblems}) +
                             FixedWidthCell("cbr.mp3", 30) + FixedWidthCell(worst, 30) + "\r\n");

    const RunResult xml = RunScan({"--verify", "--format", "xml", "--columns", "15,Nom", path});
    QXmlStreamReader reader(QByteArray::fromStdString(xml.out));
    std::vector<std::pair<std::string, std::string>> cells;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() == u"tavelro" ||
            reader.name() == u"file")
            continue;
        const std::string tag = reader.name().toString().toStdString();
        cells.emplace_back(tag, reader.readElementText().toStdString());
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml.out;
    EXPECT_EQ(cells, (std::vector<std::pair<std::string, std::string>>{{"Problèmes", worst},
                                                                       {"Nom", "cbr.mp3"}}));
}

}  // namespace
