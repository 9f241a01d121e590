/*
 * Checks the text layer of the command-line scanner without scanning a file: argument lists go in,
 * and parsed options, error messages, help text or escaped report text come out. The option tests
 * go through ParseCommandLine, whose result carries an action that says whether the options, the
 * error or neither matter. Most tests are tables of input and expected output, walked by a loop
 * that carries on after a mismatch, so one run shows all the rows that differ. The rest pin column
 * lookup by id or name, JSON and CSV escaping, the CSV header and the progress bar's width
 * arithmetic.
 */
#include "cli/scan_options.h"

#include <gtest/gtest.h>

#include "cli/progress_bar.h"
#include "cli/report_writers.h"

namespace {

// Parses arguments that are expected to be a valid scan. The check is an EXPECT because gtest's
// ASSERT macros return without a value and so cannot be used in a function that returns one. After
// a refused command line the options are therefore still returned, and the caller's own checks may
// fail too; the parser's error text is printed with the first failure.
ScanOptions Parse(const std::vector<std::string>& args) {
    const ParsedCommandLine p = ParseCommandLine(args);
    EXPECT_EQ(p.action, CommandAction::Scan) << p.error;
    return p.options;
}

TEST(ScanOptions, DefaultsAreTheListsDefaults) {
    const ScanOptions o = Parse({"music"});
    EXPECT_FALSE(o.recursive);
    // A limit of 0 stands for every frame, so the default of 1000 is a real limit and not a marker
    // for "not given".
    EXPECT_EQ(o.frameLimit, 1000);
    EXPECT_TRUE(o.readAllUnknown);
    EXPECT_FALSE(o.monoQuality);
    EXPECT_EQ(o.fileTypes, ".mp3;");
    // Compared with the function's result, not with a written-out list: this pins that the scanner
    // starts from those columns, and leaves open which ones they are.
    EXPECT_EQ(o.columns, DefaultVisibleColumns());
    EXPECT_EQ(o.format, OutputFormat::Table);
    EXPECT_FALSE(o.details);
    EXPECT_FALSE(o.verify);
    EXPECT_FALSE(o.spectrum);
    EXPECT_EQ(o.outputPath, "");
    // 0 can only mean that -j was not given, since the usage errors below refuse "-j 0". The empty
    // output path above works the same way, as -o refuses an empty name.
    EXPECT_EQ(o.jobs, 0);
    EXPECT_FALSE(o.sorted);
    EXPECT_EQ(o.paths, (std::vector<std::string>{"music"}));
}

TEST(ScanOptions, EveryOptionInItsForms) {
    struct Case {
        std::vector<std::string> args;
        // A plain function pointer, so the lambdas in the table must capture nothing; one with a
        // capture would not convert to it.
        bool (*check)(const ScanOptions&);
    };
    // Nearly all rows end in the path "x", because a command line without a path is a usage error
    // and would never reach the check. Values are tried as a separate argument, joined to a short
    // option ("-f250") and after an equals sign ("--frames=0"). An empty --types is accepted,
    // unlike an empty --jobs or -o.
    const Case cases[] = {
        {{"-r", "x"}, [](const ScanOptions& o) { return o.recursive; }},
        {{"--recursive", "x"}, [](const ScanOptions& o) { return o.recursive; }},
        {{"-f", "250", "x"}, [](const ScanOptions& o) { return o.frameLimit == 250; }},
        {{"-f250", "x"}, [](const ScanOptions& o) { return o.frameLimit == 250; }},
        {{"--frames=0", "x"}, [](const ScanOptions& o) { return o.frameLimit == 0; }},
        {{"--frames", "70000", "x"}, [](const ScanOptions& o) { return o.frameLimit == 70000; }},
        {{"--all-frames", "x"}, [](const ScanOptions& o) { return o.frameLimit == 0; }},
        {{"--no-read-all-unknown", "x"}, [](const ScanOptions& o) { return !o.readAllUnknown; }},
        {{"--mono-quality", "x"}, [](const ScanOptions& o) { return o.monoQuality; }},
        {{"--types", ".mp3;.mp2;", "x"},
         [](const ScanOptions& o) { return o.fileTypes == ".mp3;.mp2;"; }},
        {{"--types=", "x"}, [](const ScanOptions& o) { return o.fileTypes.empty(); }},
        {{"--columns", "Nom,9,qualite,FREQ", "x"},
         [](const ScanOptions& o) {
             // The columns keep the order they were typed in, and ids and names may be mixed.
             // Names match without regard to case or accents, and FREQ finds "Fréq." without its
             // full stop: Nom, 9, qualite, FREQ gives 0, 9, 7, 8.
             return o.columns == std::vector<int>{0, 9, 7, 8};
         }},
        {{"--format", "xml", "x"},
         [](const ScanOptions& o) { return o.format == OutputFormat::Xml; }},
        {{"--format=json", "x"},
         [](const ScanOptions& o) { return o.format == OutputFormat::Json; }},
        {{"--format", "csv", "x"},
         [](const ScanOptions& o) { return o.format == OutputFormat::Csv; }},
        {{"--format", "table", "x"},
         [](const ScanOptions& o) { return o.format == OutputFormat::Table; }},
        {{"--details", "x"}, [](const ScanOptions& o) { return o.details; }},
        {{"--verify", "x"}, [](const ScanOptions& o) { return o.verify; }},
        {{"--spectrum", "--format", "csv", "x"},
         [](const ScanOptions& o) { return o.spectrum && o.format == OutputFormat::Csv; }},
        {{"--verify", "--all-frames", "--format", "json", "x"},
         [](const ScanOptions& o) { return o.verify && o.frameLimit == 0; }},
        {{"--columns", "Nom,Problèmes", "x"},
         [](const ScanOptions& o) {
             return o.columns == std::vector<int>{kColumnName, kColumnProblems};
         }},
        {{"-o", "out.xml", "x"}, [](const ScanOptions& o) { return o.outputPath == "out.xml"; }},
        {{"--output=a b", "x"}, [](const ScanOptions& o) { return o.outputPath == "a b"; }},
        {{"-j", "3", "x"}, [](const ScanOptions& o) { return o.jobs == 3; }},
        {{"-j12", "x"}, [](const ScanOptions& o) { return o.jobs == 12; }},
        {{"--sort", "Taille", "--reverse", "x"},
         [](const ScanOptions& o) {
             // Three things have to be set together: the flag that sorting was asked for, the
             // column found from its name, and the direction.
             return o.sorted && o.sortOrder.columnId == kColumnSize && o.sortOrder.reverse;
         }},
        {{"a", "-r", "b"},
         [](const ScanOptions& o) {
             // Options may stand between paths, and the paths keep their order.
             return o.recursive && o.paths == std::vector<std::string>{"a", "b"};
         }},
        {{"--", "-r", "--help"},
         [](const ScanOptions& o) {
             // After "--" nothing is an option any more, so even --help becomes a path here
             // instead of asking for the help.
             return !o.recursive && o.paths == std::vector<std::string>{"-r", "--help"};
         }},
        {{"-"}, [](const ScanOptions& o) { return o.paths == std::vector<std::string>{"-"}; }},
        {{"-rj4", "x"},
         [](const ScanOptions& o) {
             // In a cluster, letters without a value are taken one by one, and the first that
             // needs a value takes the rest of the argument: "-rj4" is -r and -j 4. When nothing
             // is left, as in "-rf", the value is the next argument. "-rrofile" repeats -r
             // harmlessly and gives -o the value "file".
             return o.recursive && o.jobs == 4 && o.paths == std::vector<std::string>{"x"};
         }},
        {{"-rf", "10", "x"},
         [](const ScanOptions& o) { return o.recursive && o.frameLimit == 10; }},
        {{"-rrofile", "x"},
         [](const ScanOptions& o) { return o.recursive && o.outputPath == "file"; }},
        // The cache is off unless asked for; the last of the two options wins.
        {{"x"}, [](const ScanOptions& o) { return !o.cache; }},
        {{"--cache", "x"}, [](const ScanOptions& o) { return o.cache; }},
        {{"--cache", "--no-cache", "x"}, [](const ScanOptions& o) { return !o.cache; }},
        {{"--no-cache", "--cache", "x"}, [](const ScanOptions& o) { return o.cache; }},
    };
    for (const Case& c : cases) {
        // The arguments joined up are only for the failure message, since the row itself has no
        // name to print.
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_TRUE(c.check(Parse(c.args))) << joined;
    }
}

// Neither --help nor --version needs a path, though a scan without one is an error, and -h still
// wins when it comes after a path.
TEST(ScanOptions, HelpAndVersionWinOverTheRest) {
    EXPECT_EQ(ParseCommandLine({"--help"}).action, CommandAction::Help);
    EXPECT_EQ(ParseCommandLine({"x", "-h"}).action, CommandAction::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).action, CommandAction::Version);
    EXPECT_EQ(ParseCommandLine({"-V"}).action, CommandAction::Version);
}

TEST(ScanOptions, UsageErrorsSayWhatWasWrong) {
    // The expected texts are fragments of the message, and the option is named as it was typed, -f
    // or --frames. In "-rx" only the unknown letter is named. 99999999999 is above 2147483647 and
    // must be refused, not wrapped round. "0,Nom" counts as a repeat because both resolve to
    // column 0, so repeats are judged by id and not by spelling.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "no file or folder given"},
        {{"-r"}, "no file or folder given"},
        {{"--bogus", "x"}, "unknown option '--bogus'"},
        {{"-x", "x"}, "unknown option '-x'"},
        {{"-rx", "x"}, "unknown option '-x'"},
        {{"--recursive=yes", "x"}, "--recursive takes no value"},
        {{"-f", "abc", "x"},
         "-f needs a whole number of frames from 0 (every frame) to 2147483647, not 'abc'"},
        {{"--frames=-1", "x"}, "--frames needs a whole number"},
        {{"--frames", "1e3", "x"}, "not '1e3'"},
        {{"--frames", "99999999999", "x"}, "not '99999999999'"},
        {{"--frames"}, "--frames needs a value"},
        {{"-j", "0", "x"}, "-j needs a number of files to scan at once from 1 to 1024, not '0'"},
        {{"--jobs=", "x"}, "not ''"},
        {{"-o", "", "x"}, "-o needs a file name"},
        {{"--format", "yaml", "x"}, "unknown format 'yaml' (use table, xml, json or csv)"},
        {{"--columns", "Nom,Foo", "x"}, "unknown column 'Foo' in --columns"},
        {{"--columns", "", "x"}, "unknown column '' in --columns"},
        {{"--columns", "99", "x"}, "unknown column '99' in --columns"},
        {{"--columns", "0,Nom", "x"}, "column 'Nom' is named twice in --columns"},
        {{"--sort", "Nope", "x"}, "unknown column 'Nope' for --sort"},
        {{"--details", "--format", "json", "x"}, "--details writes the text report"},
        {{"--details", "-f", "10", "x"}, "--details reads every frame"},
        {{"--verify", "-f", "10", "x"}, "--verify reads every frame"},
        {{"--verify=yes", "x"}, "--verify takes no value"},
    };
    for (const auto& [args, message] : cases) {
        const ParsedCommandLine p = ParseCommandLine(args);
        EXPECT_EQ(p.action, CommandAction::UsageError) << message;
        EXPECT_NE(p.error.find(message), std::string::npos) << p.error << " | wanted " << message;
    }
}

TEST(ScanOptions, HelpListsEveryColumnByIdNameAndTitle) {
    const std::string help = UsageText();
    // The line breaks at both ends make each text match a whole line of the help, so the spacing
    // counts too, and Nom and Index must have no title after the name.
    for (const char* line :
         {"\n  0   Nom\n", "\n  1   Codeur    Codeur (estim°)\n", "\n  13  Index\n",
          "\n  8   Fréq.     Fréq. (Hz)\n", "\n  4   Durée     Durée  (h:m:s)\n",
          "\n  10  Maxr      Réservoir Maxr\n", "\n  14  Sync      Erreur Sync\n"}) {
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
}

TEST(ColumnIdFromName, IdsAndElementNames) {
    const CColumnCatalogue catalogue;
    // -1 is the answer for "no such column", so the text "-1" gives it as a refusal, not as an id.
    // Numbers must be whole and in the catalogue: 17 is found, 99 and 1.5 are not. Names are not
    // trimmed ("Nom " fails), and a word from a title does not do for the name: column 10 is Maxr,
    // not Réservoir.
    const std::pair<const char*, int> cases[] = {
        {"0", 0},          {"14", 14},        {"7", 7},          {"15", 15},        {"16", 16},
        {"-1", -1},        {"Problèmes", 15}, {"problemes", 15}, {"PROBLÈMES", 15}, {"Nom", 0},
        {"nom", 0},        {"CODEUR", 1},     {"Qualité", 7},    {"qualite", 7},    {"QUALITÉ", 7},
        {"Fréq.", 8},      {"freq", 8},       {"Durée", 4},      {"duree", 4},      {"Maxr", 10},
        {"Sync", 14},      {"Index", 13},     {"Mode", 3},       {"Nom ", -1},      {"", -1},
        {"Réservoir", -1}, {"1.5", -1},       {"17", 17},        {"99", -1},        {"Coupure", 16},
        {"coupure", 16},   {"Source", 17},    {"SOURCE", 17},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(ColumnIdFromName(catalogue, name), id) << name;
}

TEST(ReportText, JsonStringsAreValidAndEscaped) {
    // The strings with control characters are built with a length; without it the one ending in a
    // zero byte would stop before that byte. Valid UTF-8 passes unchanged, while a lone byte E9
    // becomes the replacement character U+FFFD (EF BF BD), so the output stays valid. A slash is
    // not escaped.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\r\nend\t", "\"line\\r\\nend\\t\""},
        {std::string("\x01\x1F", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0", 4), "\"nul\\u0000\""},
        {"Été", "\"Été\""},
        {"caf\xE9", "\"caf\xEF\xBF\xBD\""},
        {"/", "\"/\""},
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json) << json;
}

TEST(ReportText, CsvFieldsAreQuotedWhenNeeded) {
    // A comma, a quote or a line break brings on the quotes, and a quote inside is doubled. An
    // empty field or a trailing space does not. Invalid bytes are replaced as in JSON, but that
    // alone adds no quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"4,923,392", "\"4,923,392\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"one\nline", "\"one\nline\""},
        {"non ", "non "},
        {"caf\xE9", "caf\xEF\xBF\xBD"},
    };
    for (const auto& [text, field] : cases) EXPECT_EQ(CsvField(text), field) << field;
}

TEST(ReportText, CsvHeaderNamesTheFields) {
    const std::vector<std::string> names = CsvHeaderNames();
    // Must be an ASSERT: with fewer than four names, the range built from begin() + 4 below would
    // run past the end.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"path", "status", "error", "grade"}));
    for (const char* field : {"encoder",        "durationText",  "modeText",
                              "scalefacUse",    "emphasisText",  "bitrateText",
                              "typeText",       "sizeText",      "framesText",
                              "frequencyText",  "reservoirText", "completeText",
                              "vbrText",        "indexText",     "syncErrorsText",
                              "quality",        "streamTag",     "bitrateHist",
                              "longGranules",   "shortGranules", "mixedGranules",
                              "modeExtCount",   "frames",        "duration",
                              "fileSize",       "sampleRate",    "lsf",
                              "channels",       "layer",         "mode",
                              "maxReservoir",   "syncErrors",    "padding",
                              "scfsi",          "scalefacScale", "copyright",
                              "original",       "vbr",           "cueSheet",
                              "lastFrameWhole", "allFramesRead", "emphasis",
                              "avgBitrate",     "tailBytes",     "xingFound",
                              "xing.magic",     "xing.flags",    "xing.frameCount",
                              "xing.byteCount", "xing.toc"}) {
        // A count of exactly one catches a field that is missing as well as one listed twice. Only
        // the first four names have a fixed place; the order of these is left open.
        EXPECT_EQ(std::count(names.begin(), names.end(), field), 1) << field;
    }
}

TEST(ProgressBar, TextFitsTheLine) {
    struct Case {
        std::size_t done, total, width;
        std::string text;
    };
    // The bar has at most 50 cells and gives way to the count on a narrow line. At width 30, "[",
    // "] " and "1/3 files" take 12 characters and one stays free, which leaves 17 cells; a third
    // of 17 is 5.67, rounded down to 5. Too many done is cut to the total (12 of 10 shows 10/10),
    // and a total of 0 shows a full bar instead of dividing by zero.
    const Case cases[] = {
        {0, 10, 80, "[" + std::string(50, ' ') + "] 0/10 files"},
        {5, 10, 80, "[" + std::string(25, '#') + std::string(25, ' ') + "] 5/10 files"},
        {10, 10, 80, "[" + std::string(50, '#') + "] 10/10 files"},
        {12, 10, 80, "[" + std::string(50, '#') + "] 10/10 files"},
        {1, 3, 30, "[" + std::string(5, '#') + std::string(12, ' ') + "] 1/3 files"},
        {1, 3, 10, "[] 1/3 files"},
        {0, 0, 80, "[" + std::string(50, '#') + "] 0/0 files"},
    };
    for (const Case& c : cases) {
        const std::string text = ProgressBarText(c.done, c.total, c.width);
        EXPECT_EQ(text, c.text);
        // The brackets and the count are never cut, so at width 10 the 12 characters of "[] 1/3
        // files" cannot fit. On the wider lines the text must stay strictly shorter than the
        // width, with the last column free.
        if (c.width >= 20) {
            EXPECT_LT(text.size(), c.width);
        }
    }
}

}  // namespace
