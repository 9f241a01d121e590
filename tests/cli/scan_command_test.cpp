// Runs tavlero-scan itself and checks its standard output, standard error and exit status.

#include "cli/scan_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

#include "cli/report_writers.h"
#include "cli_test_support.h"
#include "details/copy_info.h"
#include "filelist/export_writers.h"
#include "filelist/product_info.h"
#include "json_output.h"

namespace {

// The samples are encoded once for the whole suite and shared by its tests. Tests that need other
// names, folders or links copy them into a CTempDir of their own, so that the shared folder stays
// the same whatever order the tests run in.
class ScanCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<CTempDir>();
        EncodeWithLame(File("cbr.mp3"), 3, "-b 128");
        EncodeWithLame(File("vbr.mp3"), 3, "-V 4");
        // At 22.05 kHz the stream is MPEG-2, and at 8 kHz, in the next sample, MPEG-2.5; both are
        // mono.
        EncodeWithLame(File("mono22.mp3"), 3, "-m m --resample 22.05 -b 64", 1);
        EncodeWithLame(File("mono8.mp3"), 3, "-m m --resample 8 -b 16", 1);
        // Thirty seconds at 44.1 kHz with 1152 samples a frame is about 1148 frames, just over the
        // default limit of 1000 frames that the frame limit test relies on.
        EncodeWithLame(File("long.mp3"), 30, "-b 128");
        // Short blocks, no scfsi, no scalefac_scale, a deep reservoir: "Unknown" while the
        // frame limit cuts the scan, a named encoder once every frame is read.
        WriteFile(File("unknown.mp3"), SyntheticStream(1100, 200));
        // A free format stream, which the engine recognises but refuses: it stands for a scan that
        // fails, unlike text.mp3, which is not taken for MP3 at all.
        WriteFile(File("free.mp3"), SyntheticStream(50, 0, true));
        WriteFile(File("text.mp3"), "This is not an MP3 file, only some words.\n");
    }
    // Removes the folder when the suite ends instead of leaving it to the destruction of static
    // objects.
    static void TearDownTestSuite() { s_dir.reset(); }

    static std::string File(const std::string& name) { return *s_dir / name; }

    static QJsonArray Json(const RunResult& r) { return JsonOutput(r); }

    static QJsonObject JsonOf(const std::string& name,
                              const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {"--format", "json"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(File(name));
        const RunResult r = RunScan(args);
        const QJsonArray a = Json(r);
        // EXPECT, since the ASSERT macros return without a value and cannot be used in a function
        // that returns one. An empty array gives an empty object, so the caller's checks fail
        // without reading past the end.
        EXPECT_EQ(a.size(), 1);
        return a.isEmpty() ? QJsonObject() : a[0].toObject();
    }

    static std::unique_ptr<CTempDir> s_dir;
};

std::unique_ptr<CTempDir> ScanCommand::s_dir;

// A missing key, a null and a value of another type all read as an empty string, so tests that
// must tell null apart ask isNull themselves.
std::string Str(const QJsonObject& o, const char* key) { return o[key].toString().toStdString(); }
// A missing or non-numeric member reads as -999, which none of the expected values equals, so it
// cannot pass for a real 0.
int Int(const QJsonObject& o, const char* key) { return o[key].toInt(-999); }

TEST_F(ScanCommand, HelpAndVersion) {
    RunResult r = RunScan({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // rfind with position 0 can only match at the very start, so this is a prefix test; the tests
    // below use it the same way.
    EXPECT_EQ(r.out.rfind("Usage: tavlero-scan [OPTION]... PATH...\n", 0), 0u);
    for (const char* option : {"--recursive", "--frames", "--all-frames", "--no-read-all-unknown",
                               "--mono-quality", "--types", "--columns", "--format", "--details",
                               "--verify", "--output", "--jobs", "--version"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(r.err, "");

    r = RunScan({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, VersionTitle() + "\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(ScanCommand, UsageErrorsExitWithTwoAndSayWhy) {
    // Messages without a closing newline are only the start of the expected text: the comparison
    // below is by prefix, and the program may go on to say more.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "tavlero-scan: no file or folder given\n"},
        {{"--frobnicate", File("cbr.mp3")}, "tavlero-scan: unknown option '--frobnicate'\n"},
        {{"--frames", "many", File("cbr.mp3")}, "tavlero-scan: --frames needs a whole number"},
        {{"--format", "yaml", File("cbr.mp3")}, "tavlero-scan: unknown format 'yaml'"},
        {{"--columns", "Nom,Nope", File("cbr.mp3")}, "tavlero-scan: unknown column 'Nope'"},
        {{"-o", File("no/such/folder/out.txt"), File("cbr.mp3")},
         "tavlero-scan: cannot write '" + File("no/such/folder/out.txt") +
             "': No such file or directory\n"},
    };
    for (const auto& [args, message] : cases) {
        const RunResult r = RunScan(args);
        EXPECT_EQ(r.exitCode, 2) << message;
        // Scripts read standard output, so a usage error must leave it empty and put both the
        // message and the hint on standard error.
        EXPECT_EQ(r.out, "") << message;
        EXPECT_EQ(r.err.rfind(message, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Try 'tavlero-scan --help' for more information.\n"),
                  std::string::npos);
    }
}

TEST_F(ScanCommand, JsonCarriesEveryFieldOfTheTextsAndTheRecord) {
    const QJsonObject o = JsonOf("cbr.mp3");
    EXPECT_EQ(Str(o, "path"), File("cbr.mp3"));
    EXPECT_EQ(Str(o, "status"), "scanned");
    // The member has to be there and be null: Qt reads a missing key as undefined, for which
    // isNull is false.
    EXPECT_TRUE(o["error"].isNull());
    EXPECT_EQ(Str(o, "grade"), "fair") << "Lame at 128 kbit/s is not above 128";
    // The CSV header serves as the list of fields, so a field that is added to the CSV but not to
    // the JSON fails here.
    for (const std::string& name : CsvHeaderNames()) {
        const auto dot = name.find('.');
        if (dot == std::string::npos) {
            EXPECT_TRUE(o.contains(QString::fromStdString(name))) << name;
            continue;
        }
        // "group.member": a member of a nested object, of every record of a list, or of the
        // LAME tag, which is null as a whole when the file has none.
        const QJsonValue group = o[QString::fromStdString(name.substr(0, dot))];
        const QString member = QString::fromStdString(name.substr(dot + 1));
        // An empty list passes, as it has no record that could lack the member.
        if (group.isArray()) {
            for (const QJsonValue record : group.toArray())
                EXPECT_TRUE(record.toObject().contains(member)) << name;
        } else if (!(group.isNull() && name.rfind("lameTag.", 0) == 0)) {
            EXPECT_TRUE(group.toObject().contains(member)) << name;
        }
    }
    EXPECT_EQ(Str(o, "streamTag").rfind("Lame ", 0), 0u) << Str(o, "streamTag");
    EXPECT_EQ(Str(o, "encoder"), Str(o, "streamTag"));
    EXPECT_EQ(Str(o, "typeText"), "mpeg 1 layer III");
    EXPECT_EQ(Int(o, "layer"), 3);
    EXPECT_EQ(Int(o, "lsf"), 0);
    EXPECT_EQ(Int(o, "sampleRate"), 44100);
    EXPECT_EQ(Int(o, "channels"), 2);
    EXPECT_EQ(Int(o, "avgBitrate"), 128);
    EXPECT_EQ(Int(o, "vbr"), 0);
    EXPECT_EQ(Int(o, "syncErrors"), 0);
    EXPECT_EQ(Int(o, "allFramesRead"), 1);
    // The plain number, without the "+" that marks a count cut short by the frame limit.
    EXPECT_EQ(Str(o, "framesText"), std::to_string(Int(o, "frames")));
    EXPECT_EQ(Int(o, "quality"), 1);
    const QJsonArray hist = o["bitrateHist"].toArray();
    // One counter for each value of the four-bit bitrate field in a frame header. In MPEG-1 layer
    // III the value 9 means 128 kbit/s, so a constant bitrate file puts all its frames there.
    ASSERT_EQ(hist.size(), 16);
    EXPECT_EQ(hist[9].toInt(), Int(o, "frames")) << "every frame at 128 kbit/s";
    // The mode extension in a frame header has two bits, hence four counters.
    EXPECT_EQ(o["modeExtCount"].toArray().size(), 4);
    EXPECT_EQ(o["tailBytes"].toArray().size(), 10);
    // A Xing table of contents has 100 entries, one for each percent of the playing time.
    EXPECT_EQ(o["xing"].toObject()["toc"].toArray().size(), 100);
    EXPECT_EQ(o["fileSize"].toInteger(), static_cast<qint64>(ReadBytes(File("cbr.mp3")).size()));
}

TEST_F(ScanCommand, StreamKindsReadAsTheirTypes) {
    struct Case {
        const char* file;
        int lsf, sampleRate, channels, mode, vbr;
        const char* modeText;
    };
    // The numbers are lsf, sampleRate, channels, mode and vbr. The mode is the two-bit field of
    // the frame header, where 1 is joint stereo and 3 is mono.
    const Case cases[] = {
        {"vbr.mp3", 0, 44100, 2, 1, 1, "joint stereo"},
        {"mono22.mp3", 1, 22050, 1, 3, 0, "mono"},  // MPEG-2
        {"mono8.mp3", 1, 8000, 1, 3, 0, "mono"},    // MPEG-2.5 reads as MPEG 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QJsonObject o = JsonOf(c.file);
        EXPECT_EQ(Str(o, "status"), "scanned");
        EXPECT_EQ(Int(o, "lsf"), c.lsf);
        EXPECT_EQ(Int(o, "sampleRate"), c.sampleRate);
        EXPECT_EQ(Int(o, "channels"), c.channels);
        EXPECT_EQ(Int(o, "mode"), c.mode);
        EXPECT_EQ(Int(o, "vbr"), c.vbr);
        EXPECT_EQ(Str(o, "modeText"), c.modeText);
        // lsf alone decides the text, so the 8 kHz file reads the same as the 22.05 kHz one.
        EXPECT_EQ(Str(o, "typeText"), c.lsf ? "mpeg 2 layer III" : "mpeg 1 layer III");
        EXPECT_EQ(Str(o, "frequencyText"), std::to_string(c.sampleRate));
        if (c.sampleRate > 8000) {
            // At 8 kHz the mark may only stand in the frames' padding bytes, which depend on
            // the sound; the 1024 bytes searched need not hold it.
            EXPECT_EQ(Str(o, "streamTag").rfind("Lame ", 0), 0u);
        }
    }
}

TEST_F(ScanCommand, FrameLimitAndTheSecondFullRead) {
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::string> options;
        const char* encoder;  // empty: any
        bool all;
        int frames;  // -1: the file's whole count
    };
    // The two samples differ in what happens at the limit of 1000 frames. long.mp3 has a known
    // encoder by then, so one pass is enough. unknown.mp3 is still "Unknown", so by default it is
    // read again to the end and reports 1099 frames and a named encoder. With
    // --no-read-all-unknown it stays at 1000.
    const Case cases[] = {
        {"known encoder: one pass up to the limit", "long.mp3", {}, "", false, 1000},
        {"smaller limit", "long.mp3", {"-f", "10"}, "", false, 10},
        {"every frame", "long.mp3", {"--all-frames"}, "", true, -1},
        {"limit 0 is every frame", "long.mp3", {"--frames=0"}, "", true, -1},
        {"limit beyond the file", "long.mp3", {"-f", "5000"}, "", true, -1},
        {"unknown after the limit: read again in full",
         "unknown.mp3",
         {},
         "dist10 encoder or other encoder",
         true,
         1099},
        {"read-again switched off",
         "unknown.mp3",
         {"--no-read-all-unknown"},
         "Unknown",
         false,
         1000},
        {"unknown file read in full at once",
         "unknown.mp3",
         {"--all-frames"},
         "dist10 encoder or other encoder",
         true,
         1099},
    };
    // The full count is measured and used for the rows with -1. It must be above 1000, or the
    // default limit would cut nothing and the first row would prove nothing.
    const int whole = Int(JsonOf("long.mp3", {"--all-frames"}), "frames");
    EXPECT_GT(whole, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject o = JsonOf(c.file, c.options);
        const int frames = c.frames < 0 ? whole : c.frames;
        EXPECT_EQ(Str(o, "status"), "scanned");
        // Looks at the first character, so an empty string skips the check.
        if (*c.encoder) {
            EXPECT_EQ(Str(o, "encoder"), c.encoder);
        }
        EXPECT_EQ(Int(o, "allFramesRead"), c.all ? 1 : 0);
        EXPECT_EQ(Int(o, "frames"), frames);
        // A limited scan of 1000 frames reads "1000+", a full one of 1099 reads "1099". A limit of
        // 5000 is never reached, so that row counts as a full read and has no "+".
        EXPECT_EQ(Str(o, "framesText"), std::to_string(frames) + (c.all ? "" : "+"));
    }
}

TEST_F(ScanCommand, MonoQualityRaisesTheGradeOfMonoFiles) {
    // Lame, MPEG-2, mono, 64 kbit/s: fair (above 56, not above 80); x 1.85 = 118.4: good.
    EXPECT_EQ(Str(JsonOf("mono22.mp3"), "grade"), "fair");
    EXPECT_EQ(Str(JsonOf("mono22.mp3", {"--mono-quality"}), "grade"), "good");
    // The bitrate is 128, and 128 x 1.85 would be 236.8, so a factor applied to stereo files as
    // well would lift this one far above the limit of 128 for its grade.
    EXPECT_EQ(Str(JsonOf("cbr.mp3", {"--mono-quality"}), "grade"), "fair") << "stereo unchanged";
}

TEST_F(ScanCommand, ProblemsAreReportedAndTheOthersGoOn) {
    CTempDir tmp;
    // Opening a named pipe for reading normally waits for a writer, and there is none here. The
    // program has to reject it as no regular file instead of hanging.
    const std::string fifo = tmp / "pipe.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string missing = tmp / "gone.mp3";
    const RunResult r = RunScan(
        {"--format", "json", File("text.mp3"), File("cbr.mp3"), missing, fifo, File("free.mp3")});
    EXPECT_EQ(r.exitCode, 1);
    // The messages stand in the order of the arguments. The engine's text has line breaks, but on
    // standard error they become spaces, so that each file keeps to one line.
    EXPECT_EQ(r.err, "tavlero-scan: " + File("text.mp3") + ": not MP3\n" +
                         "tavlero-scan: " + missing + ": cannot read: No such file or directory\n" +
                         "tavlero-scan: " + fifo + ": cannot read: not a regular file\n" +
                         "tavlero-scan: " + File("free.mp3") +
                         ": scan failed: This file seems free format bitstream. Free format "
                         "bitstream is not supported. Sorry.\n");
    const QJsonArray a = Json(r);
    // Every argument has its object, in the order given, including those that could not be read or
    // scanned.
    ASSERT_EQ(a.size(), 5);
    const char* statuses[] = {"not MP3", "scanned", "unreadable", "unreadable", "failed"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Str(a[i].toObject(), "status"), statuses[i]) << i;
    EXPECT_TRUE(a[0].toObject()["grade"].isNull());
    EXPECT_FALSE(a[0].toObject().contains("frames")) << "no record for a file that is not MP3";
    // The JSON holds the bare reason; the words "cannot read: " belong to the message on standard
    // error only.
    EXPECT_EQ(Str(a[2].toObject(), "error"), "No such file or directory");

    // The engine's text unchanged; the list's marks on a failed file.
    const QJsonObject failed = a[4].toObject();
    EXPECT_EQ(Str(failed, "error"),
              "This file seems free format bitstream.\nFree format bitstream is not "
              "supported.\nSorry.\n");
    for (const char* key : {"encoder", "modeText", "bitrateText", "sizeText"}) {
        EXPECT_EQ(Str(failed, key), "--") << key;
    }
    EXPECT_EQ(Int(failed, "quality"), 0);
    EXPECT_EQ(Str(failed, "grade"), "bad");
    EXPECT_EQ(Int(failed, "duration"), 0);
}

TEST_F(ScanCommand, TableAndXmlAreTheExportDocuments) {
    CTempDir tmp;
    // Names that put the writers to the test: characters that are markup in XML, two bytes that
    // are not valid UTF-8, and accented letters.
    const std::vector<std::string> names = {"a & b.mp3", "<tag>.mp3", "\xFF\xFE odd.mp3",
                                            "Été.mp3"};
    for (const std::string& n : names) CopyFile(File("cbr.mp3"), tmp / n);
    CopyFile(File("text.mp3"), tmp / "zz-not-mp3.mp3");
    CopyFile(File("free.mp3"), tmp / "zz-free.mp3");

    // The rows: every file the list would show, in the order found, with the failed one.
    const RunResult json = RunScan({"--format", "json", tmp.Path()});
    const QJsonArray a = Json(json);
    // Four copies with odd names, the text file and the free format file. This run gives the order
    // and the cell texts that the table and the XML are checked against.
    ASSERT_EQ(a.size(), 6);

    const RunResult table = RunScan({tmp.Path()});
    EXPECT_EQ(table.exitCode, 1);
    EXPECT_EQ(table.err, json.err);
    const CColumnCatalogue catalogue;
    // Builds the table anew from the JSON texts with the shared export functions and then compares
    // it byte for byte, so padding, line ends and row order all count.
    std::string expected = TextExportHead(catalogue, DefaultVisibleColumns());
    for (const QJsonValue v : a) {
        const QJsonObject o = v.toObject();
        // A file that is not MP3 has an object in the JSON but no row in the table, while a failed
        // scan does have one: five rows for the six objects.
        if (Str(o, "status") == "not MP3") continue;
        std::string name = Str(o, "path");
        name = name.substr(name.rfind('/') + 1);
        // These cells must follow the order of the default visible columns.
        for (const std::string& cell :
             {name, Str(o, "encoder"), Str(o, "bitrateText"), Str(o, "framesText"),
              Str(o, "durationText"), Str(o, "sizeText"), Str(o, "completeText"),
              Str(o, "grade")}) {
            expected += FixedWidthCell(cell, 30);
        }
        expected += "\r\n";
    }
    EXPECT_EQ(table.out, expected);

    const RunResult xml =
        RunScan({"--format", "xml", "--columns", "Nom,Qualité,Taille", tmp.Path()});
    EXPECT_EQ(xml.out.rfind("<?xml version=\"1.0\"?>\r\n<tavelro>\r\n", 0), 0u);
    QXmlStreamReader reader(QByteArray::fromStdString(xml.out));
    std::vector<std::string> tags;
    std::vector<std::string> found;
    while (!reader.atEnd()) {
        // Only start tags matter here. Reading the text of a Nom element also moves the reader
        // past its end tag, so the loop goes on with the next column.
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        tags.push_back(reader.name().toString().toStdString());
        if (reader.name() == QStringLiteral("Nom")) {
            found.push_back(reader.readElementText().toStdString());
        }
    }
    // An "&" or "<" left unescaped in a file name would end the parse with an error here.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml.out;
    // The rows of the table, in the same order; a name that is not UTF-8 shows as U+FFFD.
    std::vector<std::string> rows;
    for (const QJsonValue v : a) {
        if (Str(v.toObject(), "status") == "not MP3") continue;
        const std::string p = Str(v.toObject(), "path");
        rows.push_back(p.substr(p.rfind('/') + 1));
    }
    EXPECT_EQ(found, rows);
    // The folder order was checked above; sorting by bytes gives a list that can be written down:
    // "<" is 0x3C, "a" 0x61, "z" 0x7A, "É" starts with 0xC3 and U+FFFD with 0xEF.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"<tag>.mp3", "a & b.mp3", "zz-free.mp3", "Été.mp3",
                                               "\uFFFD\uFFFD odd.mp3"}));
    // The first five start tags are the root, the first file and its columns in the order asked
    // for with --columns.
    EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.begin() + 5),
              (std::vector<std::string>{"tavelro", "file", "Nom", "Qualité", "Taille"}));
}

TEST_F(ScanCommand, CsvHasOneRowPerFile) {
    CTempDir tmp;
    CopyFile(File("cbr.mp3"), tmp / "one, two.mp3");
    CopyFile(File("text.mp3"), tmp / "three.mp3");
    const RunResult r = RunScan({"--format", "csv", tmp.Path()});
    EXPECT_EQ(r.exitCode, 1);
    std::string header;
    for (const std::string& n : CsvHeaderNames()) header += (header.empty() ? "" : ",") + n;
    // The first four columns are path, status, error and grade; the error of a scanned file is
    // empty. The comma in the name makes this path need the quoting of CsvField.
    const std::string rowStart = CsvField(tmp / "one, two.mp3") + ",scanned,,fair,";
    ASSERT_EQ(r.out.rfind(header + "\r\n", 0), 0u) << r.out;
    const std::string rest = r.out.substr(header.size() + 2);
    EXPECT_EQ(rest.rfind(rowStart, 0), 0u) << rest;
    // The row must have as many columns as the header. For N columns that is N - 1 commas: three
    // are written out here and N - 4 follow, which leaves the grade and all later fields empty.
    const std::string notMp3Row =
        tmp / "three.mp3" + ",not MP3,," + std::string(CsvHeaderNames().size() - 4, ',') + "\r\n";
    // The line end in front makes sure that the match begins at the start of a row.
    EXPECT_NE(rest.find("\r\n" + notMp3Row), std::string::npos) << rest;
    // One line for the header and one for each of the two files.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
}

TEST_F(ScanCommand, DetailsWritesTheTextReportOfEachScannedFile) {
    const RunResult r = RunScan({"--details", File("cbr.mp3"), File("text.mp3"), File("vbr.mp3")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "tavlero-scan: " + File("text.mp3") + ": not MP3\n");
    const std::string signature = CopyInfoSignature(VersionTitle(), MakerWebAddress());
    // The file name is underlined with as many dashes as it has characters, seven here.
    const std::string first = "cbr.mp3\r\n-------\r\n\r\nBitrates:\r\n";
    EXPECT_EQ(r.out.rfind(first, 0), 0u) << r.out;
    // The second report follows the first directly, so the file between them that is not MP3
    // leaves no trace in the output.
    const auto between = r.out.find(signature + "\r\n\r\nvbr.mp3\r\n-------\r\n");
    EXPECT_NE(between, std::string::npos) << "reports are parted by an empty line";
    // The empty line only parts reports: after the last one the output ends with the signature and
    // a single line end.
    EXPECT_EQ(r.out.substr(r.out.size() - signature.size() - 2), signature + "\r\n");
    EXPECT_NE(r.out.find("Codeur              : Lame "), std::string::npos);
}

TEST_F(ScanCommand, OutputFileHoldsWhatStandardOutputWould) {
    CTempDir tmp;
    const RunResult plain = RunScan({"--format", "xml", File("cbr.mp3"), File("vbr.mp3")});
    const RunResult toFile =
        RunScan({"--format", "xml", "-o", tmp / "list.xml", File("cbr.mp3"), File("vbr.mp3")});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(toFile.exitCode, 0);
    // With -o nothing goes to standard output as well, and the file holds the same bytes as the
    // plain run.
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(toFile.err, "");
    EXPECT_EQ(ReadBytes(tmp / "list.xml"), plain.out);
}

TEST_F(ScanCommand, AFailedWriteIsNoSuccess) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-o", "/dev/full", File("cbr.mp3")},
          std::vector<std::string>{"--format", "json", "-o", "/dev/full", File("cbr.mp3")}}) {
        // Every write to /dev/full fails for lack of space. As output is buffered, the error may
        // come up only when the stream is flushed or closed, so the program has to check there too
        // before it reports success.
        const RunResult r = RunScan(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "tavlero-scan: cannot write the output: No space left on device\n");
    }
}

TEST_F(ScanCommand, HelpOrVersionThatCannotBeWrittenIsNoSuccess) {
    for (const char* option : {"--help", "--version"}) {
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        // Called inside the test process, so that a stream which cannot be written can be handed
        // in as standard output. The exit status is 1, as for other failed writes, not the 2 of a
        // usage error.
        EXPECT_EQ(RunScanCommand({option}, full, err, false), 1) << option;
        std::fclose(full);
        std::string said;
        std::rewind(err);
        // The character is kept as an int, because EOF lies outside the range of the byte values
        // and would be confused with one of them in a char.
        for (int c; (c = std::fgetc(err)) != EOF;) said += static_cast<char>(c);
        std::fclose(err);
        EXPECT_EQ(said, "tavlero-scan: cannot write the output: No space left on device\n");
    }
}

TEST_F(ScanCommand, FoldersFilesTypesAndSorting) {
    CTempDir tmp;
    MakeFolder(tmp / "sub");
    MakeFolder(tmp / ".hidden");
    CopyFile(File("cbr.mp3"), tmp / "b.mp3");
    CopyFile(File("vbr.mp3"), tmp / "A.MP3");
    CopyFile(File("mono22.mp3"), tmp / "c.mp2");
    CopyFile(File("mono8.mp3"), tmp / "sub/d.mp3");
    CopyFile(File("cbr.mp3"), tmp / ".hidden/e.mp3");
    CopyFile(File("cbr.mp3"), tmp / ".f.mp3");
    CopyFile(File("cbr.mp3"), tmp / "stream.bit");
    // The link leads back to the parent folder. A recursive search that followed it would find the
    // same files again under sub/loop.
    ASSERT_EQ(symlink("..", (tmp / "sub/loop").c_str()), 0);

    auto names = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--format", "json"};
        all.insert(all.end(), args.begin(), args.end());
        const RunResult r = RunScan(all);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> out;
        for (const QJsonValue v : Json(r)) {
            const std::string p = Str(v.toObject(), "path");
            // Cuts off the folder and the slash after it, so that the names are relative, as in
            // "sub/d.mp3".
            out.push_back(p.substr(tmp.Path().size() + 1));
        }
        return out;
    };
    // Without -r the subfolder is left out, and so are the hidden file and the types that are not
    // in the default list. The extension matches without regard to case.
    EXPECT_EQ(names({tmp.Path()}), (std::vector<std::string>{"A.MP3", "b.mp3"}));
    // The list of types ends with a semicolon, and the empty entry after it must not let other
    // files in.
    EXPECT_EQ(names({"--types", ".mp3;.mp2;", tmp.Path()}),
              (std::vector<std::string>{"A.MP3", "b.mp3", "c.mp2"}));
    // Going down into folders leaves out .hidden and does not go round through the link.
    EXPECT_EQ(names({"-r", tmp.Path()}), (std::vector<std::string>{"A.MP3", "b.mp3", "sub/d.mp3"}));
    // Files named one by one are taken whatever their type, hidden or not, and stay in the order
    // given.
    EXPECT_EQ(names({tmp / "stream.bit", tmp / ".f.mp3"}),
              (std::vector<std::string>{"stream.bit", ".f.mp3"}));
    // The list's sort: by size, largest first; by name without regard to case.
    EXPECT_EQ(names({"-r", "--sort", "Taille", "--reverse", tmp.Path()}),
              (std::vector<std::string>{"b.mp3", "A.MP3", "sub/d.mp3"}));
    // A column can also be given by number; 0 is the name. The arguments stand in the opposite
    // order, so only a real sort gives this result.
    EXPECT_EQ(names({"--sort", "0", tmp / "b.mp3", tmp / "A.MP3"}),
              (std::vector<std::string>{"A.MP3", "b.mp3"}));
}

TEST_F(ScanCommand, FileNamesCannotDriveTheTerminalOrBreakTheTable) {
    CTempDir tmp;
    // Escape and newline are both allowed in Linux file names. This file is not MP3, so its name
    // ends up in a message, while the next one ends up in a table row.
    CopyFile(File("text.mp3"), tmp / "red\x1B[31m\n.mp3");
    CopyFile(File("cbr.mp3"), tmp / "two\nlines.mp3");
    const RunResult r = RunScan({"--columns", "Nom,Trames", tmp.Path()});
    // Each control character becomes one U+FFFD. The "[31m" stays as harmless text, since a
    // terminal acts on it only after an escape.
    EXPECT_EQ(r.err, "tavlero-scan: " + tmp.Path() + "/red\uFFFD[31m\uFFFD.mp3: not MP3\n");
    // U+FFFD takes three bytes in UTF-8, so the name has 15 bytes, and 15 spaces bring it to 30.
    // The search below would also accept more padding.
    const std::string row = "two\uFFFDlines.mp3" + std::string(15, ' ');
    EXPECT_NE(r.out.find("\r\n" + row), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << "header, rule, one row";
}

TEST_F(ScanCommand, NoProgressBarWhenStandardErrorIsNoTerminal) {
    const RunResult r = RunScan({File("cbr.mp3"), File("text.mp3")});
    // A progress bar has to return to the start of its line to redraw itself, so no carriage
    // return means that no bar was drawn.
    EXPECT_EQ(r.err.find('\r'), std::string::npos);
    EXPECT_EQ(r.err.find("files"), std::string::npos);
}

// What a terminal shows for the bytes written to it: "\r" goes back to the start of the line,
// "\n" starts a new one, "\033[K" erases to the end of the line. Trailing blanks dropped.
std::vector<std::string> TerminalScreen(const std::string& bytes) {
    // There is always at least one line, so that back() is valid even before the first byte.
    std::vector<std::string> lines(1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string& line = lines.back();
        // Near the end compare takes only the bytes that are left, so a cut-off sequence does not
        // match. For "abc\rX\033[K" the line goes from "abc" to "Xbc", the column is 1, and the
        // erase leaves "X".
        if (bytes.compare(i, 3, "\033[K") == 0) {
            // The minimum keeps the erase from lengthening a line that is shorter than the column.
            line.resize(std::min(line.size(), column));
            // Skips two bytes here and the third through the loop's own step.
            i += 2;
        } else if (bytes[i] == '\r') {
            // Only the column moves. The old characters stay until they are overwritten or erased,
            // which is how the rest of a bar would show up behind a shorter row.
            column = 0;
        } else if (bytes[i] == '\n') {
            lines.emplace_back();
            column = 0;
        } else {
            if (line.size() <= column) line.resize(column + 1, ' ');
            line[column++] = bytes[i];
        }
    }
    // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole line is emptied.
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST_F(ScanCommand, ProgressBarNeverRunsIntoTheRowsOnOneTerminal) {
    // Standard output and standard error on one terminal: two streams, one screen, the
    // output line-buffered as on a terminal.
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // The duplicated descriptor shares its file position with the first, so what the two streams
    // write lands one after the other in the file, in the order in which it is flushed.
    std::FILE* err = fdopen(dup(fileno(out)), "w");
    ASSERT_NE(err, nullptr);
    // The buffering has to be set before anything else is done with the stream.
    setvbuf(out, nullptr, _IOLBF, 0);
    const int status = RunScanCommand(
        {"-j", "1", "--columns", "Nom,Trames", File("cbr.mp3"), File("text.mp3"), File("vbr.mp3")},
        out, err, true);
    // Both streams must be flushed before the rewind: the position is shared, so bytes written
    // later would land in the wrong place or be missed by the reading loop.
    std::fflush(out);
    std::fflush(err);
    std::string bytes;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) bytes += static_cast<char>(c);
    std::fclose(err);
    std::fclose(out);

    EXPECT_EQ(status, 1);
    const std::string frames = Str(JsonOf("cbr.mp3"), "framesText");
    const std::string vbrFrames = Str(JsonOf("vbr.mp3"), "framesText");
    // The rows and the message stand in the order of the arguments, with the message on a line of
    // its own and nothing left of the bar.
    const std::vector<std::string> expected = {
        "Nom                           Trames",
        "----                          ------",
        "cbr.mp3                       " + frames,
        "tavlero-scan: " + File("text.mp3") + ": not MP3",
        "vbr.mp3                       " + vbrFrames,
    };
    // Compares the screen, not the bytes, so the bar may be drawn and erased in between as long as
    // nothing of it remains. The raw bytes are shown on a failure.
    EXPECT_EQ(TerminalScreen(bytes), expected) << bytes;
}

}  // namespace
