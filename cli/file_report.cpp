/*
 * Makes the report on one file: its status, engine results and, when asked for, spectrum figures
 * or a picture. ScanOneTarget tries the cache first; a hit goes through TakeRecord, a miss through
 * ScanWithEngine and, unless the file was unreadable, into the cache through RecordOf.
 * MeasureSpectrum comes after both ways because it uses the bitrate, sample rate and low-pass
 * already in the report. ReportProblemLine turns a finished report into a message.
 */
#include "cli/file_report.h"

#include <cstring>
#include <exception>

#include "cache/scan_cache.h"
#include "cache/scan_options_key.h"
#include "engine/scan_error.h"
#include "engine/scan_file.h"
#include "filelist/utf8_text.h"
#include "spectrum/cutoff_verdict.h"
#include "spectrum/png_writer.h"
#include "spectrum/spectrogram_picture.h"
#include "spectrum/spectrum_analysis.h"

namespace {

// The engine's texts end in line breaks, some in "\r\n": one line for a message.
std::string OneLine(const std::string& text) {
    // "a\r\nb\n" gives "a b": the first break becomes a space and the last one is trimmed. No
    // space is added at the start or after another space, so blank lines leave no gap.
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The expected cut-off takes the LAME tag's low-pass when the file has one, else its bitrate.
// A file that does not decode is judged inconclusive by the library, with its reason. With a
// picture path, the spectrogram of the same decode is written there.
SpectrumFigures MeasureSpectrum(FileReport& report, const std::string& picturePath) {
    SpectrumOptions options;
    // The grid sizes are set only when a picture will be drawn from the analysis.
    if (!picturePath.empty()) {
        options.gridColumns = kSpectrogramColumns;
        options.gridRows = kSpectrogramRows;
    }
    const SpectrumAnalysis analysis = AnalyseSpectrumFile(report.path, options);
    const int lowpassHz = report.integrity.lameTag ? report.integrity.lameTag->lowpassHz : 0;
    // The scan's own rate comes first; the one from the analysis fills in when the scan left none
    // above 0.
    const long sampleRate =
        report.result.sampleRate > 0 ? report.result.sampleRate : analysis.sampleRate;
    const double expected = ExpectedCutoffHz(report.result.avgBitrate, sampleRate, lowpassHz);
    const SpectrumJudgement judgement = JudgeSpectrum(analysis, expected);
    SpectrumFigures figures;
    // The measured cut-off and its depth keep their initial values when no cliff was found. The
    // expected cut-off and the verdict are filled in either way.
    if (analysis.decoded && analysis.cliff.found) {
        figures.cutoffHz = analysis.cliff.cutoffHz;
        figures.cliffDb = analysis.cliff.depthDb;
    }
    figures.expectedCutoffHz = judgement.expectedCutoffHz;
    figures.verdict = VerdictName(judgement.verdict);
    figures.sourceKbps = judgement.sourceKbps;
    figures.confidence = judgement.confidence;
    if (picturePath.empty()) return figures;
    // A file that does not decode gets a note and not an error, as no write was tried.
    if (!analysis.decoded) {
        report.pictureNote = "no spectrogram: " + analysis.error;
    } else if (const int code = WritePngFile(
                   picturePath, RenderAnalysedSpectrogram(analysis, judgement.expectedCutoffHz));
               code != 0) {
        report.pictureError =
            "cannot write '" + PrintableUtf8(picturePath) + "': " + std::strerror(code);
    }
    return figures;
}

}  // namespace

namespace {

void ScanWithEngine(FileReport& report, const ScanRules& rules) {
    try {
        IntegrityOptions integrity;
        integrity.checkMusicCrc = rules.checkMusicCrc;
        const ScanOutcome outcome = ScanFileWithIntegrity(
            report.path, rules.frameLimit, rules.readAllUnknown, rules.monoQuality, nullptr,
            report.result, report.texts, integrity, report.integrity);
        switch (outcome) {
            case ScanOutcome::Scanned:
                report.status = FileStatus::Scanned;
                break;
            case ScanOutcome::NotMp3:
                report.status = FileStatus::NotMp3;
                break;
            case ScanOutcome::CannotOpen:
                // ScanOneTarget keeps this status out of the cache, so the file is tried again on
                // the next run.
                report.status = FileStatus::Unreadable;
                report.error = "cannot open the file";
                break;
            case ScanOutcome::Stopped:
                // Without a sink the engine stops only at a file that is empty by the time it
                // is read (it shrank after the first check). When the first pass made texts, a
                // second pass was cut the same way and the first texts stand, as in the list.
                if (report.texts.encoder.empty()) {
                    report.status = FileStatus::NotMp3;
                } else {
                    report.status = FileStatus::Scanned;
                }
                break;
        }
    } catch (const Mp3Error& e) {
        // An exception may leave the result and texts half filled, so MarkScanFailed goes over
        // them once the message is saved. Both handlers end in the same state.
        report.status = FileStatus::Failed;
        report.error = e.what();
        MarkScanFailed(report.result, report.texts);
    } catch (const std::exception& e) {
        report.status = FileStatus::Failed;
        report.error = e.what();
        MarkScanFailed(report.result, report.texts);
    }
}

// A status other than NotMp3 or Failed is stored as Scanned, so an Unreadable report must not come
// here; ScanOneTarget holds those back.
ScanRecord RecordOf(const FileReport& report) {
    ScanRecord record;
    record.outcome = report.status == FileStatus::NotMp3   ? CachedOutcome::NotMp3
                     : report.status == FileStatus::Failed ? CachedOutcome::Failed
                                                           : CachedOutcome::Scanned;
    record.error = report.error;
    record.result = report.result;
    record.texts = report.texts;
    record.integrity = report.integrity;
    return record;
}

void TakeRecord(ScanRecord&& record, FileReport& report) {
    report.status = record.outcome == CachedOutcome::NotMp3   ? FileStatus::NotMp3
                    : record.outcome == CachedOutcome::Failed ? FileStatus::Failed
                                                              : FileStatus::Scanned;
    report.error = std::move(record.error);
    report.result = record.result;
    report.texts = std::move(record.texts);
    report.integrity = std::move(record.integrity);
}

}  // namespace

FileReport ScanOneTarget(const ScanTarget& target, const ScanRules& rules) {
    return ScanOneTarget(target, rules, ReportCache{});
}

// A rule that changes what the engine finds must be copied here, or rows made under other rules
// would match. `spectrum` is left out because its figures are not part of the record.
std::uint64_t ResultKeyOf(const ScanRules& rules) {
    ResultOptions options;
    options.frameLimit = rules.frameLimit;
    options.readAllUnknown = rules.readAllUnknown;
    options.monoQuality = rules.monoQuality;
    options.checkMusicCrc = rules.checkMusicCrc;
    return ResultOptionsKey(options);
}

FileReport ScanOneTarget(const ScanTarget& target, const ScanRules& rules, const ReportCache& cache,
                         const std::string& picturePath) {
    FileReport report;
    report.path = target.path;
    // The path already failed while the targets were collected, so its message is passed on and
    // neither the cache nor the engine is asked.
    if (!target.error.empty()) {
        report.error = target.error;
        return report;
    }
    // Without a cache the lookup stays empty, and the file is scanned just like one the cache does
    // not hold.
    CacheLookup lookup;
    if (cache.cache)
        lookup =
            cache.cache->Find(AbsolutePath(target.path, cache.workingFolder), cache.optionsKey);
    if (lookup.record) {
        TakeRecord(std::move(*lookup.record), report);
    } else {
        if (std::string problem = RegularFileProblem(target.path); !problem.empty()) {
            report.error = std::move(problem);
            return report;
        }
        ScanWithEngine(report, rules);
        // NotMp3 and Failed are kept as well, so a later lookup can answer for such files without
        // a new scan.
        if (cache.cache && report.status != FileStatus::Unreadable)
            cache.cache->Keep(lookup, cache.optionsKey, RecordOf(report));
    }
    if ((rules.spectrum || !picturePath.empty()) && report.HasRow()) {
        // With a picture path alone, the figures serve the drawing and are then dropped; only
        // `pictureNote` or `pictureError` can reach the report.
        SpectrumFigures figures = MeasureSpectrum(report, picturePath);
        if (rules.spectrum) report.spectrum = figures;
    }
    return report;
}

std::string ReportProblemLine(const FileReport& report) {
    const std::string path = PrintableUtf8(report.path);
    switch (report.status) {
        case FileStatus::Scanned:
            return {};
        case FileStatus::NotMp3:
            return path + ": not MP3";
        case FileStatus::Failed:
            // The engine's text may span several lines, so it is folded to keep the message on
            // one.
            return path + ": scan failed: " + OneLine(report.error);
        case FileStatus::Unreadable:
            return path + ": cannot read: " + report.error;
    }
    return {};
}
