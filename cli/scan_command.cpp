#include "cli/scan_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "cache/scan_cache.h"
#include "cli/collect_files.h"
#include "cli/file_report.h"
#include "cli/interrupt_cleanup.h"
#include "cli/ordered_runner.h"
#include "cli/output_file.h"
#include "cli/picture_files.h"
#include "cli/progress_bar.h"
#include "cli/report_writers.h"
#include "cli/scan_options.h"
#include "filelist/item_compare.h"
#include "filelist/list_item.h"
#include "filelist/product_info.h"
#include "filelist/utf8_text.h"
#include "platform/runtime/path_names.h"
#include "platform/runtime/read_ahead.h"
#include "spectrum/spectrum_analysis.h"

namespace {

constexpr const char* kProgram = "tavlero-scan";

class COutput {
public:
    explicit COutput(std::FILE* stream) : m_stream(stream) {}
    void Write(const std::string& text) {
        if (!text.empty() && std::fwrite(text.data(), 1, text.size(), m_stream) != text.size()) {
            Failed();
        }
    }
    // True when every byte reached the stream.
    bool Finish() {
        if (std::fflush(m_stream) != 0 || std::ferror(m_stream)) Failed();
        return m_error == 0;
    }
    // The reason of the first failure.
    std::string Error() const { return std::strerror(m_error); }

private:
    void Failed() {
        if (m_error == 0) m_error = errno != 0 ? errno : EIO;
    }

    std::FILE* m_stream;
    int m_error = 0;
};

void Say(std::FILE* err, const std::string& line) {
    std::fputs((std::string(kProgram) + ": " + line + "\n").c_str(), err);
}

int UsageError(std::FILE* err, const std::string& error) {
    Say(err, error);
    std::fprintf(err, "Try '%s --help' for more information.\n", kProgram);
    return 2;
}

// The list's order over whole reports: files that make no row sort last.
void SortReports(std::vector<FileReport>& reports, const SortOrder& order) {
    const CColumnCatalogue catalogue;
    std::vector<std::unique_ptr<LVItemData>> items;
    items.reserve(reports.size());
    for (const FileReport& r : reports) {
        auto item = MakeListItem(r.path);
        item->result = r.result;
        item->texts = r.texts;
        item->bScanned = r.HasRow();
        item->integrity = r.integrity;
        items.push_back(std::move(item));
    }
    std::vector<std::size_t> index(reports.size());
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
    // Stable, so that files that compare equal keep the order in which they were named.
    std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        return Compare(catalogue, order, *items[a], *items[b]) == -1;
    });
    std::vector<FileReport> sorted;
    sorted.reserve(reports.size());
    for (std::size_t i : index) sorted.push_back(std::move(reports[i]));
    reports = std::move(sorted);
}

// After a scan with the cache: the rows of files gone from the folders named are deleted.
void ForgetGoneFiles(CScanCache& cache, const ScanOptions& options,
                     const std::vector<ScanTarget>& targets) {
    const std::string workingFolder = WorkingFolder();
    std::vector<std::string> listed;
    listed.reserve(targets.size());
    for (const ScanTarget& t : targets) listed.push_back(AbsolutePath(t.path, workingFolder));
    for (const std::string& path : options.paths) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            cache.ForgetGone(AbsolutePath(path, workingFolder), options.recursive, listed);
    }
}

}  // namespace

int RunScanCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                   bool progress) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    switch (parsed.action) {
        case CommandAction::UsageError:
            return UsageError(err, parsed.error);
        case CommandAction::Help:
        case CommandAction::Version: {
            // A help text that never arrived (a full disk, a closed output) is no success.
            COutput output(out);
            output.Write(parsed.action == CommandAction::Help ? UsageText()
                                                              : VersionTitle() + "\n");
            if (output.Finish()) return 0;
            Say(err, "cannot write the output: " + output.Error());
            return 1;
        }
        case CommandAction::Scan:
            break;
    }
    const ScanOptions& options = parsed.options;
    // Only the JSON and CSV outputs show the spectrum: for the others decoding is wasted.
    const bool measureSpectrum =
        options.spectrum && !options.details &&
        (options.format == OutputFormat::Json || options.format == OutputFormat::Csv);
    // The decoder's libraries are loaded here and only for the spectrum or its pictures: without
    // them it cannot be measured, and nothing is written.
    if (measureSpectrum || !options.spectrogramFolder.empty()) {
        if (const std::string problem = SpectrumLibrariesProblem(); !problem.empty()) {
            Say(err, (measureSpectrum ? "--spectrum: " : "--spectrogram: ") + problem);
            return 1;
        }
    }

    // Opened before the scan, so that a wrong name costs nothing.
    COutputFile outputFile;
    const bool toFile = !options.outputPath.empty();
    if (toFile) {
        if (const std::string problem = outputFile.Open(options.outputPath); !problem.empty()) {
            return UsageError(
                err, "cannot write '" + PrintableUtf8(options.outputPath) + "': " + problem);
        }
    }
    COutput output(toFile ? outputFile.Stream() : out);
    const std::string& pictures = options.spectrogramFolder;
    if (!pictures.empty()) {
        if (const std::string problem = PrepareSpectrogramFolder(pictures); !problem.empty())
            return UsageError(
                err, "cannot write pictures to '" + PrintableUtf8(pictures) + "': " + problem);
    }

    const CollectedTargets collected =
        CollectScanTargets(options.paths, options.recursive, options.fileTypes);
    bool allScanned = collected.problems.empty();
    const std::vector<std::string> pictureNames =
        pictures.empty() ? std::vector<std::string>{} : SpectrogramFileNames(collected.targets);

    CProgressBar bar(err, progress, collected.targets.size());
    if (progress) SetInterruptBarFd(fileno(err));
    for (const std::string& problem : collected.problems)
        bar.Message(std::string(kProgram) + ": " + PrintableUtf8(problem));
    for (const std::string& note : collected.notes)
        bar.Message(std::string(kProgram) + ": " + PrintableUtf8(note));

    std::unique_ptr<CScanCache> cache;
    if (options.cache) cache = std::make_unique<CScanCache>();
    auto sayCacheProblem = [&] {
        if (!cache) return;
        if (const auto problem = cache->TakeProblem())
            bar.Message(std::string(kProgram) + ": " + PrintableUtf8(CacheProblemLine(*problem)));
    };
    sayCacheProblem();

    ScanRules rules;
    rules.frameLimit = options.details || options.verify ? 0 : options.frameLimit;
    rules.readAllUnknown = options.readAllUnknown;
    rules.monoQuality = options.details ? false : options.monoQuality;
    rules.checkMusicCrc = options.verify;
    rules.spectrum = measureSpectrum;
    const ReportCache reportCache{cache.get(), ResultKeyOf(rules), WorkingFolder()};

    // Standard output may share the terminal with the bar: take the bar off the line before
    // a piece of output and flush it, so that no row starts where the bar ends. The next
    // update draws the bar again below.
    const bool sharesTheBar = progress && !toFile;
    auto write = [&](const std::string& text) {
        if (text.empty()) return;
        if (sharesTheBar) bar.Clear();
        output.Write(text);
        if (sharesTheBar) std::fflush(out);
    };

    auto writer =
        MakeReportWriter(options.format, options.details, options.columns, options.spectrum);
    write(writer->Head());

    std::vector<FileReport> held;  // only when sorting: every report waits for the last
    std::size_t emitted = 0;
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The files the workers take next come in from the disk while these are scanned: a few
    // rounds of them (a full scan announces whole files, which take longer to come in: fewer).
    // With the cache most files are not read at all: announcing them would read them.
    std::optional<CReadAhead> readAhead;
    if (!cache) {
        std::vector<std::string> paths;
        paths.reserve(collected.targets.size());
        for (const ScanTarget& target : collected.targets) {
            paths.push_back(target.error.empty() ? target.path : std::string());
        }
        const std::size_t rounds = rules.frameLimit == 0 ? 2 : 4;
        readAhead.emplace(std::move(paths), rules.frameLimit,
                          rounds * static_cast<std::size_t>(jobs));
    }
    COrderedRunner<FileReport>::Run(
        collected.targets.size(), jobs,
        [&](std::size_t i) {
            if (readAhead) readAhead->Taken(i);
            return ScanOneTarget(
                collected.targets[i], rules, reportCache,
                pictures.empty() ? std::string{} : JoinPath(pictures, pictureNames[i]));
        },
        [&](std::size_t, FileReport&& report) {
            bar.Update(++emitted);
            if (report.status != FileStatus::Scanned) {
                allScanned = false;
                bar.Message(std::string(kProgram) + ": " + ReportProblemLine(report));
            }
            if (!report.pictureNote.empty())
                bar.Message(std::string(kProgram) + ": " + PrintableUtf8(report.path) + ": " +
                            report.pictureNote);
            if (!report.pictureError.empty()) {
                allScanned = false;
                bar.Message(std::string(kProgram) + ": " + report.pictureError);
            }
            if (options.sorted)
                held.push_back(std::move(report));
            else
                write(writer->Entry(report));
        },
        [&](std::size_t done) { bar.Update(done); });
    if (cache) {
        ForgetGoneFiles(*cache, options, collected.targets);
        cache->Flush();
        sayCacheProblem();
    }
    bar.Clear();

    if (options.sorted) {
        SortReports(held, options.sortOrder);
        for (const FileReport& report : held) write(writer->Entry(report));
    }
    write(writer->Tail());
    SetInterruptBarFd(-1);
    if (!output.Finish()) {
        Say(err, "cannot write the output: " + output.Error());
        return 1;
    }
    if (toFile) {
        if (const std::string problem = outputFile.Commit(); !problem.empty()) {
            Say(err, "cannot write '" + PrintableUtf8(options.outputPath) + "': " + problem);
            return 1;
        }
    }
    return allScanned ? 0 : 1;
}
