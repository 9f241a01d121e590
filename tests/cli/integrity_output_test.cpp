// tavlero-scan's integrity report in its outputs: the JSON members and their types, the CSV
// columns, --verify and the "Problèmes" column of the table and XML, run on the real program.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

#include "cli/report_writers.h"
#include "cli_test_support.h"
#include "filelist/export_writers.h"
#include "json_output.h"

namespace {

// The encoded files are made once and shared by the tests of the suite, since encoding is slow
// next to a scan. Tests must therefore leave these files unchanged.
class IntegrityOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<CTempDir>();
        EncodeWithLame(File("cbr.mp3"), 3, "-b 128");
        // -t: no Info frame, so no LAME tag and no encoder delay to take off.
        EncodeWithLame(File("untagged.mp3"), 3, "-b 128 -t");
        // Copies of the tagged file: one audio byte changed in the middle, the second half cut.
        std::string bytes = ReadBytes(File("cbr.mp3"));
        // Taken before the byte below is changed, so this copy has one kind of damage: the missing
        // second half.
        WriteFile(File("half.mp3"), bytes.substr(0, bytes.size() / 2));
        // XOR with a value other than zero is sure to give a different byte, whatever lame wrote
        // there, and the length stays the same. That is what sets this copy apart from the
        // truncated one.
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
        WriteFile(File("changed.mp3"), bytes);
        WriteFile(File("text.mp3"), "This is not an MP3 file, only some words.\n");
    }
    // Deletes the folder when the suite ends, without leaving it to the destruction of static
    // objects at exit.
    static void TearDownTestSuite() { s_dir.reset(); }

    // Valid between SetUpTestSuite and TearDownTestSuite, while s_dir holds a folder.
    static std::string File(const std::string& name) { return *s_dir / name; }

    static QJsonObject JsonOf(const std::string& path, const std::vector<std::string>& options) {
        return JsonOfOneFile(path, options);
    }

    // Static because GoogleTest makes a new fixture object for each test, while the files have to
    // outlast them all.
    static std::unique_ptr<CTempDir> s_dir;
};

std::unique_ptr<CTempDir> IntegrityOutput::s_dir;

// The worst problem's text as the JSON gives it, "" without one: what the column shows.
std::string WorstProblemText(const QJsonObject& o) {
    // Takes the first record as the worst, so it depends on the scanner listing its problems by
    // severity.
    const QJsonArray problems = o["problems"].toArray();
    return problems.isEmpty() ? std::string()
                              : problems[0].toObject()["text"].toString().toStdString();
}

// The cells of one CSV line; a quoted cell may hold commas and doubled quotes.
std::vector<std::string> CsvCells(const std::string& line) {
    // Starting with one cell makes the count the number of separating commas plus one: an empty
    // line gives one empty cell, and a comma at the end gives a last empty one.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Has to come before the plain quote case, or a doubled quote would close and reopen the
        // cell and be lost. The line "a ""b"", c",d gives the two cells a "b", c and d.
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
    // Both modes are tried because a full read must not invent a tag or gapless count that the
    // file does not have.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--verify"}}) {
        SCOPED_TRACE(options.empty() ? "plain" : "--verify");
        const QJsonObject o = JsonOf(File("untagged.mp3"), options);
        // Tested apart from isNull so that a failure tells a missing member from one with a wrong
        // value.
        EXPECT_TRUE(o.contains("lameTag"));
        EXPECT_TRUE(o["lameTag"].isNull());
        const QJsonObject exact = o["exact"].toObject();
        EXPECT_TRUE(exact["audioFrames"].isDouble());
        EXPECT_TRUE(exact["durationMs"].isDouble());
        EXPECT_TRUE(exact.contains("gaplessSamples"));
        EXPECT_TRUE(exact["gaplessSamples"].isNull()) << "no delay nor padding to take off";
        EXPECT_TRUE(exact["bitrateKbps"].isDouble());
        const QJsonObject crc = o["frameCrc"].toObject();
        // The default of -1 is returned for a missing member or one that is no number, so neither
        // can pass for a real count of 0.
        EXPECT_EQ(crc["protected"].toInt(-1), 0) << "lame protects no frame without -p";
        EXPECT_EQ(crc["errors"].toInt(-1), 0);
        EXPECT_TRUE(crc["firstErrorOffsets"].isArray());
        EXPECT_TRUE(o["problems"].isArray());
        EXPECT_TRUE(o["evidence"].isString());
    }
}

TEST_F(IntegrityOutput, FilesWithoutAResultGetNoIntegrityMembers) {
    // The object for such a file is still there with its status; what it lacks is the members that
    // need a parsed stream. --verify is given to show that asking for the check does not bring
    // them back.
    const QJsonObject o = JsonOf(File("text.mp3"), {"--verify"});
    EXPECT_EQ(o["status"].toString().toStdString(), "not MP3");
    for (const char* member : {"lameTag", "exact", "frameCrc", "problems", "evidence"})
        EXPECT_FALSE(o.contains(member)) << member;
}

TEST_F(IntegrityOutput, JsonMembersInTheirOrderAfterTheXingObject) {
    const RunResult r = RunScan({"--format", "json", File("untagged.mp3")});
    // The order is looked up in the raw text, since a parsed QJsonObject does not keep the order
    // in which members were written.
    const auto at = [&](const std::string& text) { return r.out.find(text); };
    const std::size_t xing = at("\"xing\":{");
    ASSERT_NE(xing, std::string::npos) << r.out;
    std::size_t last = xing;
    for (const char* member : {"\"lameTag\":null", "\"exact\":{\"audioFrames\":",
                               "\"frameCrc\":{\"protected\":", "\"problems\":[", "\"evidence\":"}) {
        const std::size_t here = at(member);
        EXPECT_NE(here, std::string::npos) << member;
        // Each member must start after the one before it. The search texts include the start of
        // the value, so that a bare name elsewhere does not match.
        EXPECT_GT(here, last) << member;
        last = here;
    }
}

TEST_F(IntegrityOutput, CsvAppendsTheSameFieldsAsFlatColumns) {
    // The header names come from the program's own function, while the expected ones are written
    // out here, so renaming or moving a column fails the test.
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
    // Right after the old ones; the coded bandwidth's columns came later and follow them.
    const auto toc = std::find(names.begin(), names.end(), "xing.toc");
    ASSERT_NE(toc, names.end());
    // The distance counts xing.toc itself, hence the 1 more. Without this check the ranges below
    // could run past the end of names.
    ASSERT_GE(names.end() - toc, static_cast<std::ptrdiff_t>(added.size()) + 1);
    EXPECT_EQ(
        std::vector<std::string>(toc + 1, toc + 1 + static_cast<std::ptrdiff_t>(added.size())),
        added)
        << "appended after the old";
    // Whatever is left after the added columns must be exactly these two, so a new column has to
    // be entered here as well.
    EXPECT_EQ(
        std::vector<std::string>(toc + 1 + static_cast<std::ptrdiff_t>(added.size()), names.end()),
        (std::vector<std::string>{"codedBandwidthHz", "codedBandwidthGranules"}));

    // Every row has a cell for every column, with a result or without one.
    const RunResult r =
        RunScan({"--format", "csv", "--verify", File("untagged.mp3"), File("text.mp3")});
    EXPECT_EQ(r.exitCode, 1) << "the text file is no MP3";
    std::vector<std::string> lines;
    // Every record, the last included, has to end with CR LF. The loop steps over both characters,
    // so a complete output leaves no empty line at the end.
    for (std::size_t start = 0; start < r.out.size();) {
        const std::size_t end = r.out.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(r.out.substr(start, end - start));
        start = end + 2;
    }
    // The header and one row for each of the two files: the one that is not MP3 is kept as a row
    // too.
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // Cells are counted after unquoting, because a problem's text may hold commas.
    for (const std::string& line : lines) EXPECT_EQ(CsvCells(line).size(), names.size()) << line;
}

// A JSON value as a CSV cell holds it: null empty, lists of numbers with blanks between.
std::string CellOf(const QJsonValue& v) {
    if (v.isNull()) return {};
    if (v.isBool()) return v.toBool() ? "true" : "false";
    if (v.isString()) return v.toString().toStdString();
    if (v.isArray()) {
        std::string out;
        // Each element goes through the same conversion, so a list of 417 and 834 becomes "417
        // 834" and an empty list an empty cell.
        for (const QJsonValue n : v.toArray()) out += (out.empty() ? "" : " ") + CellOf(n);
        return out;
    }
    // A document holds an array or an object but no bare number, so the value is wrapped, written
    // and unwrapped: 128 becomes [128], then 128. The digits are thus the ones Qt's JSON writer
    // gives.
    return QJsonDocument(QJsonArray{v})
        .toJson(QJsonDocument::Compact)
        .mid(1)
        .chopped(1)
        .toStdString();
}

TEST_F(IntegrityOutput, EveryCsvCellHoldsWhatTheJsonHolds) {
    // Cut in half: a tag, a failed music CRC and more than one problem, some without offset.
    const QJsonObject o = JsonOf(File("half.mp3"), {"--verify"});
    const RunResult r = RunScan({"--verify", "--format", "csv", File("half.mp3")});
    // The first CR LF ends the header, and what follows is the single data row.
    const std::size_t split = r.out.find("\r\n");
    ASSERT_NE(split, std::string::npos);
    const std::vector<std::string> names = CsvCells(r.out.substr(0, split));
    // The 4 stands for the two line ends. With a header of 10 characters and a row of 20 the
    // output has 34, and 34 - 10 - 4 leaves the 20 of the row.
    const std::vector<std::string> cells =
        CsvCells(r.out.substr(split + 2, r.out.size() - split - 4));
    ASSERT_EQ(cells.size(), names.size());
    const QJsonArray problems = o["problems"].toArray();
    // With fewer than two problems the " | " between records would go untested.
    ASSERT_GE(problems.size(), 2);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const auto dot = name.find('.');
        // Names without a dot are top-level values and are passed over here, as are the xing
        // columns. For the others the part before the dot is the JSON object and the rest its
        // member: lameTag.peak is "peak" in "lameTag".
        if (dot == std::string::npos || name.rfind("xing.", 0) == 0) continue;
        const QString group = QString::fromStdString(name.substr(0, dot));
        const QString member = QString::fromStdString(name.substr(dot + 1));
        std::string expected;
        // Here the JSON holds a list of records, not one object, so the lookup in the other branch
        // would find nothing.
        if (group == u"problems") {
            // One column per member, the records' values in a row with " | " between.
            for (qsizetype p = 0; p < problems.size(); ++p)
                expected += (p ? " | " : "") + CellOf(problems[p].toObject()[member]);
        } else {
            expected = CellOf(o[group].toObject()[member]);
        }
        EXPECT_EQ(cells[i], expected) << name;
    }
}

TEST_F(IntegrityOutput, TheLameTagMembersAndTheirTypes) {
    // The full check is needed for the types below: without it musicCrcOk is null and not a bool.
    const QJsonObject o = JsonOf(File("cbr.mp3"), {"--verify"});
    ASSERT_TRUE(o["lameTag"].isObject()) << "lame writes an Info frame with its tag";
    const QJsonObject tag = o["lameTag"].toObject();
    for (const char* text : {"version", "preset", "tagCrcRule", "musicCrcVerdict"})
        EXPECT_TRUE(tag[text].isString()) << text;
    for (const char* flag : {"unwise", "tagCrcOk", "musicCrcOk"})
        EXPECT_TRUE(tag[flag].isBool()) << flag;
    for (const char* number :
         {"revision", "vbrMethod", "lowpassHz", "athType", "abrBitrate", "encoderDelay",
          "encoderPadding", "noiseShaping", "stereoMode", "sourceRate", "mp3GainDb", "surround",
          "musicLength", "musicCrc", "tagCrc"})
        EXPECT_TRUE(tag[number].isDouble()) << number;
    // These may be null when the tag carries no value, but a missing member is neither a number
    // nor null and still fails.
    for (const char* optional : {"peak", "trackGainDb", "albumGainDb"})
        EXPECT_TRUE(tag[optional].isDouble() || tag[optional].isNull()) << optional;

    EXPECT_EQ(tag["version"].toString().left(4), QStringLiteral("LAME"));
    EXPECT_EQ(tag["vbrMethod"].toInt(), 1) << "CBR";
    EXPECT_EQ(tag["abrBitrate"].toInt(), 128);
    EXPECT_TRUE(tag["tagCrcOk"].toBool());
    EXPECT_EQ(tag["tagCrcRule"].toString(), QStringLiteral("lame"));
    EXPECT_EQ(tag["musicCrcVerdict"].toString(), QStringLiteral("intact"));
    EXPECT_TRUE(tag["musicCrcOk"].toBool());

    // The gapless count is every frame's samples less the delay and padding the tag gives.
    const QJsonObject exact = o["exact"].toObject();
    // An MPEG-1 Layer III frame holds 1152 samples. With 100 frames, a delay of 576 and a padding
    // of 1000, that is 115200 - 1576 = 113624. The default of -1 makes a missing count fail.
    EXPECT_EQ(exact["gaplessSamples"].toInteger(-1), exact["audioFrames"].toInteger() * 1152 -
                                                         tag["encoderDelay"].toInteger() -
                                                         tag["encoderPadding"].toInteger());
    // The Info frame and rounding can move the average a little, so it may differ by up to 1 from
    // the nominal rate.
    EXPECT_NEAR(exact["bitrateKbps"].toDouble(), 128, 1);
}

// One table covers the verdicts for an intact, a changed and a truncated file, and for runs that
// do not check the music CRC. Reading all frames is not enough for that check: --all-frames gives
// the same "partial read" verdict as no option.
TEST_F(IntegrityOutput, VerifyTellsTheGoodFileFromItsDamagedCopies) {
    struct Case {
        const char* file;
        std::vector<std::string> options;
        const char* verdict;  // its start
        // Held as a JSON value so that null, for not checked, stays distinct from false, for
        // checked and wrong.
        QJsonValue ok;        // musicCrcOk
    };
    const Case cases[] = {
        {"cbr.mp3", {"--verify"}, "intact", true},
        {"cbr.mp3", {}, "not checked (partial read)", QJsonValue::Null},
        {"cbr.mp3", {"--all-frames"}, "not checked (partial read)", QJsonValue::Null},
        {"changed.mp3", {"--verify"}, "changed after encoding (same length)", false},
        {"half.mp3", {"--verify"}, "truncated: ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.options.empty() ? "" : " " + c.options[0]));
        const QJsonObject tag = JsonOf(File(c.file), c.options)["lameTag"].toObject();
        // The start is compared because a verdict can go on with details, as the one after
        // "truncated: " does.
        EXPECT_TRUE(tag["musicCrcVerdict"].toString().startsWith(QString::fromUtf8(c.verdict)))
            << tag["musicCrcVerdict"].toString().toStdString();
        EXPECT_EQ(tag["musicCrcOk"], c.ok);
    }
    // A damaged file is still a scanned file: the exit status says nothing of its audio.
    const RunResult r = RunScan({"--verify", "--format", "json", File("changed.mp3")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const QJsonArray problems = JsonOutput(r)[0].toObject()["problems"].toArray();
    // An ASSERT, because the lines below read the first record and would tell little if the list
    // were empty.
    ASSERT_FALSE(problems.isEmpty());
    // The mismatch is listed first and as an error, which is what the sort and the problem column
    // go by.
    EXPECT_EQ(problems[0].toObject()["kind"].toString(), QStringLiteral("musicCrc"));
    EXPECT_EQ(problems[0].toObject()["severity"].toString(), QStringLiteral("error"));
}

TEST_F(IntegrityOutput, SortingByProblemsPutsTheErrorsFirst) {
    const RunResult r = RunScan({"--verify", "--format", "json", "--sort", "Problèmes",
                                 File("cbr.mp3"), File("changed.mp3"), File("untagged.mp3")});
    std::vector<std::string> order;
    // JSON lists the files in the sorted order, so the array itself shows the effect of --sort.
    for (const QJsonValue v : JsonOutput(r)) {
        const std::string path = v.toObject()["path"].toString().toStdString();
        order.push_back(path.substr(path.rfind('/') + 1));
    }
    ASSERT_EQ(order.size(), 3u);
    // The damaged file was given second, so its first place comes from the sort. The order of the
    // other two is left open.
    EXPECT_EQ(order[0], "changed.mp3");
}

TEST_F(IntegrityOutput, TheProblemColumnInTheTableAndXmlOnlyWhenAsked) {
    for (const char* name : {"cbr.mp3", "changed.mp3"}) {
        SCOPED_TRACE(name);
        const std::string path = File(name);
        // The JSON text serves as the reference, so the table and XML are checked for agreement
        // with it and not against fixed wording.
        const std::string worst = WorstProblemText(JsonOf(path, {"--verify"}));
        // The intact file has to give an empty text and the changed one a filled text, so both
        // kinds of cell go through the checks below.
        EXPECT_EQ(worst.empty(), std::string(name) == "cbr.mp3");

        const RunResult plain = RunScan({path});
        EXPECT_EQ(plain.out.find("Problèmes"), std::string::npos) << plain.out;

        // The column is asked for without its accent, which the option has to accept; its heading
        // keeps the accent.
        const RunResult table = RunScan({"--verify", "--columns", "Nom,Problemes", path});
        EXPECT_EQ(table.exitCode, 0) << table.err;
        const CColumnCatalogue catalogue;
        // Header and padding come from the program's own export functions, so this checks which
        // columns and values are written and in what order, while the padding itself is taken as
        // given.
        EXPECT_EQ(table.out, TextExportHead(catalogue, {kColumnName, kColumnProblems}) +
                                 FixedWidthCell(name, 30) + FixedWidthCell(worst, 30) + "\r\n");

        // Columns can be named by number or by name in one list; 15 is the problem column here,
        // and the output follows the order asked for.
        const RunResult xml = RunScan({"--verify", "--format", "xml", "--columns", "15,Nom", path});
        QXmlStreamReader reader(QByteArray::fromStdString(xml.out));
        std::vector<std::pair<std::string, std::string>> cells;
        // The two enclosing elements are skipped, because readElementText accepts an element that
        // holds text and no child elements. Each call leaves the reader at that cell's end, ready
        // for the next one.
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement ||
                reader.name() == u"tavelro" || reader.name() == u"file")
                continue;
            const std::string tag = reader.name().toString().toStdString();
            cells.emplace_back(tag, reader.readElementText().toStdString());
        }
        // The loop ends on a parse error just as it does at the end of the document, so the two
        // have to be told apart here.
        ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml.out;
        EXPECT_EQ(cells, (std::vector<std::pair<std::string, std::string>>{{"Problèmes", worst},
                                                                           {"Nom", name}}));
    }
}

// Two tones at 320 kbit/s code next to nothing above them: the walk's coded bandwidth marks
// the file as a suspect, as it would an up-transcode (and a band-limited master alike).
TEST_F(IntegrityOutput, CodedBandwidthLastAndItsSuspectAmongTheProblems) {
    // Made here because no other test needs it; it goes into the shared folder and is removed with
    // it.
    EncodeWithLame(File("tones320.mp3"), 3, "-b 320");
    const QJsonObject plain = JsonOf(File("cbr.mp3"), {});
    EXPECT_GT(plain["codedBandwidthHz"].toDouble(), 0.0);
    EXPECT_GT(plain["codedBandwidthGranules"].toInt(), 0);
    // The bandwidth is measured at this bitrate too, as the two checks above show, but it raises
    // no problem.
    EXPECT_EQ(WorstProblemText(plain), "") << "128 kbit/s is not judged";

    const QJsonObject o = JsonOf(File("tones320.mp3"), {});
    const double hz = o["codedBandwidthHz"].toDouble();
    EXPECT_GT(hz, 0.0);
    EXPECT_LT(hz, 19500.0);
    // Three seconds at 44100 Hz are 132300 samples, about 229 granules of 576, so 200 shows that
    // nearly the whole file was measured.
    EXPECT_GE(o["codedBandwidthGranules"].toInt(), 200);
    const QJsonArray problems = o["problems"].toArray();
    // Exactly one, so the suspect is not mixed with other findings and index 0 is sure to be it.
    ASSERT_EQ(problems.size(), 1);
    const QJsonObject p = problems[0].toObject();
    EXPECT_EQ(p["kind"].toString(), QStringLiteral("codedBandwidth"));
    EXPECT_EQ(p["severity"].toString(), QStringLiteral("info"));
    // The finding concerns the whole file and has no single place to point to.
    EXPECT_TRUE(p["offset"].isNull());
    const std::string text = p["text"].toString().toStdString();
    EXPECT_EQ(text.rfind("Bande passante suspecte : ", 0), 0u) << text;
    // The message is in French with a decimal comma, so the number must not be written with a
    // point.
    EXPECT_NE(text.find(" kHz codés, 20,5 kHz attendus"), std::string::npos) << text;

    // After the integrity members, before the spectrum's that only --spectrum adds.
    const RunResult r = RunScan({"--format", "json", "--spectrum", File("tones320.mp3")});
    const std::size_t evidence = r.out.find("\"evidence\":");
    const std::size_t coded = r.out.find("\"codedBandwidthHz\":");
    const std::size_t granules = r.out.find("\"codedBandwidthGranules\":");
    const std::size_t spectrum = r.out.find("\"spectrum\":{");
    // Checked first because npos is the largest value and would satisfy the last comparison. The
    // other three need no such check: a missing one is npos and fails against the member after it.
    ASSERT_NE(spectrum, std::string::npos) << r.out;
    EXPECT_LT(evidence, coded);
    EXPECT_LT(coded, granules);
    EXPECT_LT(granules, spectrum);

    // The column is filled without --verify, as this finding does not depend on the music CRC
    // check.
    const RunResult table = RunScan({"--columns", "Problemes", File("tones320.mp3")});
    EXPECT_NE(table.out.find("Bande passante suspecte"), std::string::npos) << table.out;
}

}  // namespace
