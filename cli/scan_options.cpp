/*
 * Turns the command line into options or an error, resolves column names and builds the help text.
 * CParser walks its own copy of the arguments by m_index, which Value also moves when an option's
 * value is the next argument. Problems go through Fail, which sets the action to UsageError; that
 * action, like Help and Version, ends the walk, so the first of them met decides the outcome.
 * Rules that involve several options are checked after the walk, when their order no longer
 * matters.
 */
#include "cli/scan_options.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>

#include "filelist/export_writers.h"
#include "filelist/utf8_text.h"

namespace {

// Folds a column name so that capitals, accents on e and final dots do not matter: "Durée",
// "DUREE" and "duree." all become "duree". Other bytes outside ASCII pass unchanged, and a name
// made of dots alone gives an empty key.
std::string NameKey(const std::string& name) {
    std::string key;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // "é", "É", "è" and "È" in UTF-8
        if (c == '\xC3' && i + 1 < name.size() &&
            (name[i + 1] == '\xA9' || name[i + 1] == '\x89' || name[i + 1] == '\xA8' ||
             name[i + 1] == '\x88')) {
            key += 'e';
            // The accented letter takes two bytes; the second must be skipped or it would end up
            // in the key.
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            key += static_cast<char>(c - 'A' + 'a');
        } else {
            key += c;
        }
    }
    while (!key.empty() && key.back() == '.') key.pop_back();
    return key;
}

// The whole text must be a decimal number: "", " 12", "+12", "12x" and a value too big for long
// long all give nullopt. "-5" is accepted, so callers check the range themselves, on the wide
// value before they narrow it to int.
std::optional<long long> ParseInteger(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // start may equal the size, so that "Nom," yields "Nom" and a last empty part, and an empty
    // text yields one empty part. ParseColumns then refuses the empty part as an unknown column.
    while (start <= text.size()) {
        auto end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Good for one command line: Parse inserts into m_args and gathers its result in m_out.
class CParser {
public:
    explicit CParser(const std::vector<std::string>& args) : m_args(args) {}

    ParsedCommandLine Parse() {
        bool optionsEnded = false;
        bool formatGiven = false;
        bool framesGiven = false;
        // Arguments after a help or version switch are not looked at: "-h --bogus" shows the help,
        // while "--bogus -h" is an error. A break in the branches below leaves this loop too.
        for (m_index = 0; m_index < m_args.size() && m_out.action == CommandAction::Scan;
             ++m_index) {
            const std::string& arg = m_args[m_index];
            // An empty argument and a lone "-" count as paths, and so does everything after "--",
            // even text that begins with a dash.
            if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
                m_out.options.paths.push_back(arg);
                continue;
            }
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            // Copies, because the insertion below can move the strings in m_args and leave arg
            // dangling. The branches reached after an insertion do not read arg.
            std::string name = arg;
            std::optional<std::string> attached;
            if (arg.rfind("--", 0) == 0) {
                const auto eq = arg.find('=');
                // Only the first '=' splits: "--output=a=b" gives the value "a=b". "--output="
                // attaches an empty value, which is not the same as having none.
                if (eq != std::string::npos) {
                    name = arg.substr(0, eq);
                    attached = arg.substr(eq + 1);
                }
            } else if (arg.size() > 2) {
                // "-j4" gives "-j" and "4"; an '=' is not removed here, so "-j=4" has the value
                // "=4" and is refused as no number.
                name = arg.substr(0, 2);
                attached = arg.substr(2);
            }
            // Short switches go together as usual: "-rj4" is "-r -j4".
            if (attached && (name == "-r" || name == "-h" || name == "-V")) {
                // For "-rj4" the rest becomes a new argument "-j4" just after this one, and the
                // next round reads it like any other. A longer group such as "-rrj4" comes apart
                // one switch at a time.
                m_args.insert(m_args.begin() + static_cast<std::ptrdiff_t>(m_index) + 1,
                              "-" + *attached);
                // Without this NoValue would take the rest of the group for a value of the switch
                // and refuse it.
                attached.reset();
            }
            ScanOptions& o = m_out.options;
            if (name == "-h" || name == "--help") {
                if (!NoValue(name, attached)) break;
                m_out.action = CommandAction::Help;
            } else if (name == "-V" || name == "--version") {
                if (!NoValue(name, attached)) break;
                m_out.action = CommandAction::Version;
            } else if (name == "-r" || name == "--recursive") {
                if (!NoValue(name, attached)) break;
                o.recursive = true;
            } else if (name == "--all-frames") {
                if (!NoValue(name, attached)) break;
                o.frameLimit = 0;
                framesGiven = true;
            } else if (name == "--no-read-all-unknown") {
                if (!NoValue(name, attached)) break;
                o.readAllUnknown = false;
            } else if (name == "--mono-quality") {
                if (!NoValue(name, attached)) break;
                o.monoQuality = true;
            } else if (name == "--details") {
                if (!NoValue(name, attached)) break;
                o.details = true;
            } else if (name == "--verify") {
                if (!NoValue(name, attached)) break;
                o.verify = true;
            } else if (name == "--spectrum") {
                if (!NoValue(name, attached)) break;
                o.spectrum = true;
            } else if (name == "--spectrogram") {
                const auto v = Value(name, attached);
                if (!v) break;
                // An empty folder would pass for the option not being given, since the command
                // asks for pictures when this string is not empty.
                if (v->empty()) {
                    Fail(name + " needs a folder");
                    break;
                }
                o.spectrogramFolder = *v;
            } else if (name == "--cache" || name == "--no-cache") {
                if (!NoValue(name, attached)) break;
                // When both are given, the later one wins.
                o.cache = name == "--cache";
            } else if (name == "--reverse") {
                if (!NoValue(name, attached)) break;
                // Has no effect without --sort, because the command orders the reports only when
                // sorted is set.
                o.sortOrder.reverse = true;
            } else if (name == "-f" || name == "--frames") {
                const auto v = Value(name, attached);
                if (!v) break;
                const auto n = ParseInteger(*v);
                // The limit is stored as an int, so the range is checked before the cast.
                if (!n || *n < 0 || *n > INT_MAX) {
                    Fail(name + " needs a whole number of frames from 0 (every frame) to " +
                         std::to_string(INT_MAX) + ", not '" + *v + "'");
                    break;
                }
                o.frameLimit = static_cast<int>(*n);
                framesGiven = true;
            } else if (name == "-j" || name == "--jobs") {
                const auto v = Value(name, attached);
                if (!v) break;
                const auto n = ParseInteger(*v);
                // The command replaces a job count that is not above 0 by the number of cores, so
                // a typed 0 is refused rather than given that meaning.
                if (!n || *n < 1 || *n > 1024) {
                    Fail(name + " needs a number of files to scan at once from 1 to 1024, not '" +
                         *v + "'");
                    break;
                }
                o.jobs = static_cast<int>(*n);
            } else if (name == "-o" || name == "--output") {
                const auto v = Value(name, attached);
                if (!v) break;
                // As with the folder above, an empty name would read as no -o at all and the
                // output would go to the standard output.
                if (v->empty()) {
                    Fail(name + " needs a file name");
                    break;
                }
                o.outputPath = *v;
            } else if (name == "--types") {
                const auto v = Value(name, attached);
                if (!v) break;
                o.fileTypes = *v;
            } else if (name == "--format") {
                const auto v = Value(name, attached);
                if (!v) break;
                if (*v == "table")
                    o.format = OutputFormat::Table;
                else if (*v == "xml")
                    o.format = OutputFormat::Xml;
                else if (*v == "json")
                    o.format = OutputFormat::Json;
                else if (*v == "csv")
                    o.format = OutputFormat::Csv;
                else {
                    Fail("unknown format '" + *v + "' (use table, xml, json or csv)");
                    break;
                }
                formatGiven = true;
            } else if (name == "--columns") {
                const auto v = Value(name, attached);
                // Both failures have already recorded their reason through Fail, so leaving the
                // loop is enough.
                if (!v || !ParseColumns(*v)) break;
            } else if (name == "--sort") {
                const auto v = Value(name, attached);
                if (!v) break;
                const int id = ColumnIdFromName(m_catalogue, *v);
                if (id < 0) {
                    Fail("unknown column '" + *v + "' for --sort");
                    break;
                }
                o.sorted = true;
                o.sortOrder.columnId = id;
            } else {
                Fail("unknown option '" + arg + "'");
                break;
            }
        }
        // Help, version and errors return before the checks below, so "--help" needs no path.
        if (m_out.action != CommandAction::Scan) return m_out;
        // Tests whether --format was given, not its value: "--details --format table" is refused
        // although table is the default.
        if (m_out.options.details && formatGiven) {
            return Fail("--details writes the text report of each file and takes no --format");
        }
        // Here even --all-frames is refused, since it sets framesGiven like --frames does.
        if (m_out.options.details && framesGiven) {
            return Fail("--details reads every frame of each file and takes no frame limit");
        }
        // A limit of 0 asks for what --verify does anyway, so "--verify --all-frames" passes and
        // "--verify -f 500" does not. The last limit counts: "--verify -f 500 -f 0" passes.
        if (m_out.options.verify && framesGiven && m_out.options.frameLimit != 0) {
            return Fail("--verify reads every frame of each file and takes no frame limit");
        }
        if (m_out.options.paths.empty()) return Fail("no file or folder given");
        return m_out;
    }

private:
    // Returns m_out so that Parse can fail and return in one statement. A second call would
    // overwrite the first reason, which is why callers stop at once.
    ParsedCommandLine& Fail(const std::string& error) {
        m_out.action = CommandAction::UsageError;
        m_out.error = error;
        return m_out;
    }

    // To be called before a switch takes effect; on false the error is set and the loop must be
    // left. An attached empty value counts too, so "--recursive=" is refused.
    bool NoValue(const std::string& name, const std::optional<std::string>& attached) {
        if (!attached) return true;
        if (name.rfind("--", 0) == 0)
            Fail(name + " takes no value");
        else
            Fail("unknown option '" + m_args[m_index] + "'");
        return false;
    }

    // An attached value comes first, even an empty one. Otherwise the next argument is taken
    // whatever it looks like, so "-o -r" names a file "-r"; moving m_index keeps the loop from
    // reading it again as an option.
    std::optional<std::string> Value(const std::string& name,
                                     const std::optional<std::string>& attached) {
        if (attached) return attached;
        if (m_index + 1 >= m_args.size()) {
            Fail(name + " needs a value");
            return std::nullopt;
        }
        return m_args[++m_index];
    }

    // The list is built aside and stored once every part is known; a later --columns replaces an
    // earlier one instead of adding to it.
    bool ParseColumns(const std::string& list) {
        std::vector<int> columns;
        for (const std::string& part : SplitList(list)) {
            const int id = ColumnIdFromName(m_catalogue, part);
            if (id < 0) {
                Fail("unknown column '" + part + "' in --columns");
                return false;
            }
            // Compared by id, so "Nom,nom" is a repeat, and so is a column given once by name and
            // once by number.
            for (int seen : columns) {
                if (seen == id) {
                    Fail("column '" + part + "' is named twice in --columns");
                    return false;
                }
            }
            columns.push_back(id);
        }
        m_out.options.columns = columns;
        return true;
    }

    // A copy of the caller's arguments, since grouped short switches are split by inserting into
    // it.
    std::vector<std::string> m_args;
    std::size_t m_index = 0;
    CColumnCatalogue m_catalogue;
    ParsedCommandLine m_out;
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    return CParser(args).Parse();
}

// Returns the column's id, or -1 when there is none. A text that parses as a number is taken as an
// id and is not tried as a name. The range check comes before the cast, or 4294967296 could wrap
// to column 0.
int ColumnIdFromName(const CColumnCatalogue& catalogue, const std::string& name) {
    if (const auto n = ParseInteger(name)) {
        return *n >= 0 && *n <= INT_MAX && catalogue.Contains(static_cast<int>(*n))
                   ? static_cast<int>(*n)
                   : -1;
    }
    const std::string key = NameKey(name);
    // An empty key could otherwise match a title that also folds to nothing.
    if (key.empty()) return -1;
    for (int id : catalogue.Order()) {
        // Both sides are folded, and the title first becomes its XML tag, the same name the help
        // text prints. If two titles fold alike, the first in the catalogue's order is taken.
        if (NameKey(XmlTagForTitle(catalogue.GetColumnTitle(id))) == key) return id;
    }
    return -1;
}

// The column list comes from the catalogue, so the ids and names shown are ones ColumnIdFromName
// looks up.
std::string UsageText() {
    std::string columns;
    const CColumnCatalogue catalogue;
    for (int id : catalogue.Order()) {
        // The name, then the list's title when it says more: "10  Maxr      Réservoir Maxr".
        std::string title = catalogue.GetColumnTitle(id);
        // For a title of spaces alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole title is erased.
        title.erase(title.find_last_not_of(' ') + 1);
        const std::string tag = XmlTagForTitle(title);
        // The extra space after a one-digit id makes its tag start in the same column as after a
        // two-digit one.
        std::string line = "  " + std::to_string(id) + (id < 10 ? "   " : "  ") + tag;
        // Pads the tag to 10 columns: "Maxr" gets 6 spaces. The cap at 9 leaves at least one space
        // after a longer tag and keeps the subtraction above zero. Utf8Length is used instead of
        // size() because "é" is two bytes but one column on the screen.
        if (title != tag) line.append(10 - std::min<std::size_t>(Utf8Length(tag), 9), ' ') += title;
        columns += line + "\n";
    }
    return "Usage: tavlero-scan [OPTION]... PATH...\n"
           "Analyse MP3 files: stream statistics, the encoder that most likely made each file\n"
           "and its quality grade. A file named here is scanned whatever its extension; in a\n"
           "folder, only the files of the chosen types are (hidden ones are skipped).\n"
           "\n"
           "  -r, --recursive         scan the folders inside the folders too\n"
           "  -f, --frames N          frames read per file on the first pass (default 1000);\n"
           "                          0 reads every frame\n"
           "      --all-frames        the same as --frames 0\n"
           "      --no-read-all-unknown\n"
           "                          do not read a partly read file again in full when its\n"
           "                          encoder stays \"Unknown\"\n"
           "      --mono-quality      grade mono files at 1.85 times their bitrate\n"
           "      --types LIST        file types kept in folders (default \".mp3;\")\n"
           "      --columns LIST      columns of the table and XML outputs, by id or name,\n"
           "                          separated by \",\" (default Nom,Codeur,Bitrate,Trames,\n"
           "                          Durée,Taille,Complet,Qualité)\n"
           "      --sort COLUMN       order the files by a column, as the list does\n"
           "      --reverse           with --sort: descending order\n"
           "      --format FORMAT     table (default), xml, json or csv\n"
           "      --details           write the full text report of each file instead (every\n"
           "                          frame is read)\n"
           "      --verify            read every frame and check the audio against the CRC\n"
           "                          the LAME tag holds; the JSON and CSV outputs give the\n"
           "                          tag, the exact figures and each file's problems\n"
           "      --spectrum          decode each file and measure where its spectrum is cut\n"
           "                          off; the JSON and CSV outputs give the cut-off, the one\n"
           "                          its bitrate or LAME tag leads to expect and a verdict:\n"
           "                          consistent, lossy-source (with the likely source's\n"
           "                          kbit/s) or inconclusive\n"
           "      --spectrogram DIR   decode each file and write its spectrogram to DIR (made\n"
           "                          when missing) as a PNG picture named after the file\n"
           "                          (song.mp3.png); files of the same name in different\n"
           "                          folders take their whole path, '/' written %2F\n"
           "  -o, --output FILE       write to FILE instead of the standard output\n"
           "  -j, --jobs N            files scanned at once (default: one per core)\n"
           "      --cache             take each unchanged file's result from the scan cache\n"
           "                          and keep new ones there (in $TAVLERO_CACHE_DIR, else\n"
           "                          $XDG_CACHE_HOME/tavlero or ~/.cache/tavlero)\n"
           "      --no-cache          scan every file afresh (the default)\n"
           "  -h, --help              show this help and exit\n"
           "  -V, --version           show the version and exit\n"
           "\n"
           "Columns:\n" +
           columns +
           "\n"
           "Files that are not MP3 or cannot be read are reported on the standard error and\n"
           "the others go on. Exit status: 0 when every file was scanned, 1 when some were\n"
           "not or the output could not be written, 2 for a wrong command line.\n";
}
