// The file list under a scan of 20,000 files, without a display (offscreen platform):
//  - completions into the model alone, and into a shown table view;
//  - the whole completion path of the list window: a folder of 20,000 files filled, a worker
//    whose scan answers at once, every notice handled until the totals text, with the longest
//    time the window spent away from its event loop (what a user feels as a stall);
//  - a sort of 20,000 shown rows by a text and by a number column;
//  - one repaint of a full-screen view over them, in a light and in a dark palette;
//  - the list worker's scan of real lame files, at the list's frame limit and in full, without
//    and with the integrity report (the music CRC is checked on the full walks);
//  - the window's first visit of a folder that is not in memory (TAVLERO_BENCH_COLD_DIR);
//  - the list over a tree of 100,000 files ("Inclure les sous-dossiers"): when the first rows
//    show, when every row does, the longest stall of the event loop and the heap per row, with
//    a scan that answers at once, with the engine's scan of real files, and with the scan
//    cache an earlier fill left (no file read by the engine).
// Run: build/<dir>/bench/bench_list (configure with -DTAVLERO_BENCH=ON, best in Release).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/mp3_texts.h"
#include "engine/scan_file.h"
#include "filelist/column_catalogue.h"
#include "filelist/window/grade_band_delegate.h"
#include "filelist/window/list_model.h"
#include "filelist/window/tavlero_list.h"
#include "platform/message_payloads.h"
#include "platform/tree_item_data.h"
#include "platform/window_widget.h"
#include "scan/list_worker.h"
#include "settings/ini_file.h"
#include "settings/list_settings.h"

namespace {

constexpr int kFiles = 20000;

std::string NameOf(int i) {
    // Names that do not arrive in their sorted order, as a real folder's rarely do.
    return "Artist " + std::to_string((i * 7919) % 613) + " - Track " + std::to_string(i) + ".mp3";
}

// What a scan would leave: varied bitrates, sizes and grades.
ScanDone Completion(std::uint64_t id, std::mt19937& random) {
    ScanDone done;
    done.nId = id;
    done.result.avgBitrate = 32 * int(1 + random() % 10);
    done.result.duration = int(60 + random() % 400);
    done.result.fileSize = std::int64_t(done.result.avgBitrate) * done.result.duration * 125;
    done.result.frames = int(random() % 20000);
    MakeTexts(done.texts, done.result, false);
    done.texts.quality = int(random() % 3);
    return done;
}

struct ModelFixture {
    CColumnCatalogue catalogue;
    CListModel model{catalogue};
    std::vector<ScanItem> request;

    ModelFixture() {
        model.SetColumns(DefaultVisibleColumnIds());
        model.SetColors({kDefaultColorBad, kDefaultColorFair, kDefaultColorGood});
        std::vector<std::string> paths;
        for (int i = 0; i < kFiles; ++i) paths.push_back("/music/" + NameOf(i));
        request = model.AddFiles(paths);
    }
    void CompleteAll(QTableView* view) {
        std::mt19937 random(42);
        std::shuffle(request.begin(), request.end(), random);
        int n = 0;
        for (const ScanItem& item : request) {
            model.ApplyScan(Completion(item.nId, random));
            // A real loop paints between bursts of notices.
            if (view && ++n % 64 == 0) QCoreApplication::processEvents();
        }
    }
};

void BM_CompletionsIntoModel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<ModelFixture>();
        state.ResumeTiming();
        fixture->CompleteAll(nullptr);
        benchmark::DoNotOptimize(fixture->model.Shown());
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_CompletionsIntoModel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompletionsIntoShownView(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<ModelFixture>();
        auto view = std::make_unique<QTableView>();
        view->resize(1000, 700);
        view->setModel(&fixture->model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        fixture->CompleteAll(view.get());
        QCoreApplication::processEvents();
        state.PauseTiming();
        view.reset();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_CompletionsIntoShownView)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every visible cell asks the model for its text and colours and the grade cells paint their
// band: what a scroll or a theme change costs. Arg 0 the light palette, 1 a dark one.
void BM_RepaintShownRows(benchmark::State& state) {
    const QPalette before = QApplication::palette();
    if (state.range(0) == 1) {
        QPalette dark = before;
        dark.setColor(QPalette::Window, QColor(53, 53, 53));
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Base, QColor(42, 42, 42));
        dark.setColor(QPalette::Text, Qt::white);
        QApplication::setPalette(dark);
    }
    ModelFixture fixture;
    fixture.CompleteAll(nullptr);
    QTableView view;
    view.setItemDelegate(new CGradeBandDelegate(&view));
    view.resize(1900, 1000);
    view.setModel(&fixture.model);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) benchmark::DoNotOptimize(view.viewport()->grab());
    QApplication::setPalette(before);
}
BENCHMARK(BM_RepaintShownRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// CPU time of the calling thread (the window's), in milliseconds.
double ThreadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The list's window made and shown in its parent, as the program shows it.
void ShowList(CTavleroList& list, QWidget& parent) {
    QWidget* view = list.Create(&parent, nullptr);
    view->resize(1080, 740);
    parent.show();
    QCoreApplication::processEvents();
}

// The longest gap between two ticks of a 5 ms timer: time the loop was not free.
struct StallMeter {
    QElapsedTimer sinceTick;
    qint64 stall = 0;
    QTimer tick;
    StallMeter() {
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout,
                         [this] { stall = std::max(stall, sinceTick.restart()); });
    }
    void Start() {
        sinceTick.start();
        tick.start();
    }
};

// A folder of empty .mp3 files; the scan below never opens them.
const std::string& BenchFolder() {
    static const std::string folder = [] {
        std::string dir = "/tmp/tavlero-bench-list-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir);
        for (int i = 0; i < kFiles; ++i) std::ofstream(dir + "/" + NameOf(i));
        std::atexit([] { std::filesystem::remove_all(BenchFolder()); });
        return dir;
    }();
    return folder;
}

// The list window in a parent that shows the status texts, over a scan that takes the given
// microseconds per file: 0 floods the window with notices, 200 is a scan faster than the
// engine's on real files, so notices come one or a few per turn of the event loop.
void BM_ListWindowFillOf20000(benchmark::State& state) {
    const std::string folder = BenchFolder();
    const auto perFile = std::chrono::microseconds(state.range(0));
    qint64 worstStall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CWindowWidget<QWidget> parent;
        parent.resize(1100, 760);
        QLabel status(&parent);  // as the main frame shows the texts
        bool totals = false;
        int statusTexts = 0;
        parent.onEvent = [&](QEvent* e) {
            if (e->type() != CMessageEvent::eventType()) return false;
            auto& m = *static_cast<CMessageEvent*>(e);
            if (const StatusTextNotice* s = m.Peek<StatusTextNotice>(); s && s->pane == 0) {
                ++statusTexts;
                status.setText(QString::fromStdString(s->text));
                totals = s->text.find(" kbps") != std::string::npos;
            }
            return true;
        };
        QWidget* parentHandle = &parent;
        std::mt19937 random(42);
        std::mutex randomMutex;
        auto list = std::make_unique<CTavleroList>(
            &parentHandle, [&](const std::string&, int, bool, bool, CMp3File::sink*,
                               Mp3Result& result, Mp3Texts& texts) {
                if (perFile.count() > 0) std::this_thread::sleep_for(perFile);
                std::lock_guard lock(randomMutex);
                ScanDone done = Completion(0, random);
                result = done.result;
                texts = done.texts;
                return ScanOutcome::Scanned;
            });
        ShowList(*list, parent);
        StallMeter meter;
        QElapsedTimer& sinceTick = meter.sinceTick;
        qint64& stall = meter.stall;
        state.ResumeTiming();

        meter.Start();
        TVItemData record;
        record.strPath = folder;
        QElapsedTimer fillTime;
        fillTime.start();
        SendMessage(list->GetHwnd(), FillFolderRequest{record});
        const qint64 fill = fillTime.elapsed();
        // From here on: the completions only.
        sinceTick.restart();
        QCoreApplication::processEvents();
        sinceTick.restart();
        stall = 0;
        const double cpuBefore = ThreadCpuMs();
        while (!totals)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const double cpu = ThreadCpuMs() - cpuBefore;
        meter.tick.stop();

        state.PauseTiming();
        worstStall = std::max(worstStall, stall);
        state.counters["fill_ms"] = double(fill);
        state.counters["window_cpu_ms"] = cpu;
        state.counters["status_texts"] = statusTexts;
        if (list->Model().rowCount() != kFiles) state.SkipWithError("not every row is shown");
        list.reset();
        state.ResumeTiming();
    }
    state.counters["worst_stall_after_fill_ms"] = double(worstStall);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListWindowFillOf20000)
    ->Arg(0)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The window's first visit of a folder that is not in memory: the real engine over the folder
// named by TAVLERO_BENCH_COLD_DIR, the page cache dropped before each visit (root only), timed
// from the fill request to the totals.
bool DropPageCache() {
    ::sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3\n";
    drop.flush();
    return bool(drop);
}

void BM_ListWindowColdFolder(benchmark::State& state) {
    const char* folder = std::getenv("TAVLERO_BENCH_COLD_DIR");
    if (!folder || !std::filesystem::is_directory(folder)) {
        state.SkipWithError("TAVLERO_BENCH_COLD_DIR names no folder");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CWindowWidget<QWidget> parent;
        bool totals = false;
        parent.onEvent = [&](QEvent* e) {
            if (e->type() != CMessageEvent::eventType()) return false;
            auto& m = *static_cast<CMessageEvent*>(e);
            if (const StatusTextNotice* s = m.Peek<StatusTextNotice>(); s && s->pane == 0) {
                totals = s->text.find(" kbps") != std::string::npos;
            }
            return true;
        };
        QWidget* parentHandle = &parent;
        auto list = std::make_unique<CTavleroList>(&parentHandle);
        QWidget* view = list->Create(&parent, nullptr);
        view->resize(1080, 740);
        parent.show();
        QCoreApplication::processEvents();
        if (!DropPageCache()) {
            state.SkipWithError("the page cache cannot be dropped (needs root)");
            return;
        }
        state.ResumeTiming();

        TVItemData record;
        record.strPath = folder;
        SendMessage(list->GetHwnd(), FillFolderRequest{record});
        while (!totals)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);

        state.PauseTiming();
        rows = list->Model().rowCount();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ListWindowColdFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One header click on 20,000 scanned rows, with a shown view and a selection to carry along.
void BM_SortShownRows(benchmark::State& state) {
    ModelFixture fixture;
    fixture.CompleteAll(nullptr);
    QTableView view;
    view.resize(1000, 700);
    view.setModel(&fixture.model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.show();
    view.selectRow(kFiles / 2);
    QCoreApplication::processEvents();
    const int column = int(state.range(0));
    const auto& columns = fixture.model.Columns();
    const int section = int(std::find(columns.begin(), columns.end(), column) - columns.begin());
    for (auto _ : state) {
        fixture.model.ClickColumn(section);  // flips the direction each time: a full reorder
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_SortShownRows)->Arg(kColumnName)->Arg(kColumnBitrate)->Unit(benchmark::kMillisecond);

// The corpus's lame files, read once before the timing so the page cache holds them.
const std::vector<std::string>& LameFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> paths;
        const std::filesystem::path folder = std::filesystem::path(TAVLERO_CORPUS_DIR) / "gen/lame";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".mp3") paths.push_back(entry.path().string());
        std::sort(paths.begin(), paths.end());
        for (const std::string& path : paths) {
            std::ifstream in(path, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
            benchmark::DoNotOptimize(bytes.data());
        }
        return paths;
    }();
    return files;
}

// range(0): the frame limit (1000 as the list's default, 0 every frame); range(1): 1 with the
// integrity report as the list worker asks for it, 2 with the report but no music CRC (what the
// collector alone costs).
void BM_ListWorkerScan(benchmark::State& state) {
    const std::vector<std::string>& files = LameFiles();
    if (files.empty()) {
        state.SkipWithError("no lame files in the corpus");
        return;
    }
    const int limit = int(state.range(0));
    const bool withReport = state.range(1) != 0;
    IntegrityOptions options = CListWorker::ListIntegrityOptions();
    if (state.range(1) == 2) options.checkMusicCrc = false;
    for (auto _ : state) {
        for (const std::string& path : files) {
            Mp3Result result{};
            Mp3Texts texts;
            IntegrityReport report;
            const ScanOutcome outcome =
                withReport ? ScanFileWithIntegrity(path, limit, true, false, nullptr, result, texts,
                                                   options, report)
                           : ScanFile(path, limit, true, false, nullptr, result, texts);
            benchmark::DoNotOptimize(outcome);
            benchmark::DoNotOptimize(report);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(files.size()));
}
BENCHMARK(BM_ListWorkerScan)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond);

// A tree of 1,000 album folders of 100 files each, every file a hard link to one of 100 copies
// of a small real lame file (32 kbit/s, 20 kB): the engine reads real frames, the disk holds
// 2 MB. TAVLERO_BENCH_TREE_DIR names a tree made beforehand (bench/compare.sh --list makes one
// and times tavlero-scan -r on it too); it is left as it is.
constexpr int kTreeFiles = 100000;
const std::string& BenchTree() {
    static const std::string tree = [] {
        if (const char* given = std::getenv("TAVLERO_BENCH_TREE_DIR"); given && *given)
            return std::string(given);
        std::string dir = "/tmp/tavlero-bench-tree-" + std::to_string(::getpid());
        const std::string source = std::string(TAVLERO_CORPUS_DIR) + "/gen/lame/cbr-032k.mp3";
        std::filesystem::create_directories(dir + "/.copies");
        for (int i = 0; i < kTreeFiles; ++i) {
            const std::string copy = dir + "/.copies/" + std::to_string(i % 100);
            if (i < 100) std::filesystem::copy_file(source, copy);
            const std::string folder = dir + "/Artist " + std::to_string(i / 1000) + "/Album " +
                                       std::to_string(i / 100 % 10);
            if (i % 100 == 0) std::filesystem::create_directories(folder);
            std::filesystem::create_hard_link(copy, folder + "/" + NameOf(i));
        }
        std::atexit([] { std::filesystem::remove_all(BenchTree()); });
        return dir;
    }();
    return tree;
}

// The bytes the heap holds now (what the list's rows cost, measured before and after).
double HeapBytes() { return double(mallinfo2().uordblks + mallinfo2().hblkhd); }

// The scan cache of the runs: a folder of this process's own, so a run starts from nothing
// and leaves the user's cache alone.
const std::string& BenchCacheFolder() {
    static const std::string folder = [] {
        std::string dir = "/tmp/tavlero-bench-cache-" + std::to_string(::getpid());
        ::setenv("TAVLERO_CACHE_DIR", dir.c_str(), 1);
        std::atexit([] { std::filesystem::remove_all(BenchCacheFolder()); });
        return dir;
    }();
    return folder;
}

struct TreeFillFigures {
    qint64 firstRows = -1, everyRow = 0, stall = 0;
    double heapPerRow = 0;
    int rows = 0;
};

// One fill of the tree in a list window with the sub-folders shown, to its totals text.
TreeFillFigures FillTreeOnce(const std::string& tree, ScanFunction scan) {
    CWindowWidget<QWidget> parent;
    parent.resize(1100, 760);
    QLabel status(&parent);
    bool totals = false;
    parent.onEvent = [&](QEvent* e) {
        if (e->type() != CMessageEvent::eventType()) return false;
        auto& m = *static_cast<CMessageEvent*>(e);
        if (const StatusTextNotice* s = m.Peek<StatusTextNotice>(); s && s->pane == 0) {
            status.setText(QString::fromStdString(s->text));
            totals = s->text.find(" kbps") != std::string::npos;
        }
        return true;
    };
    QWidget* parentHandle = &parent;
    const double heapBefore = HeapBytes();
    auto list = std::make_unique<CTavleroList>(&parentHandle, std::move(scan));
    CIniFile ini("/dev/null");
    ini.WriteInt(kListGroup, "include_subfolders", 1);
    list->LoadSettings(ini);
    ShowList(*list, parent);
    StallMeter meter;
    TreeFillFigures figures;
    QElapsedTimer clock;
    clock.start();
    meter.Start();
    TVItemData record;
    record.strPath = tree;
    SendMessage(list->GetHwnd(), FillFolderRequest{record});
    while (!totals) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (figures.firstRows < 0 && list->Model().rowCount() > 0)
            figures.firstRows = clock.elapsed();
    }
    figures.everyRow = clock.elapsed();
    meter.tick.stop();
    figures.stall = meter.stall;
    figures.rows = list->Model().rowCount();
    figures.heapPerRow = (HeapBytes() - heapBefore) / std::max(figures.rows, 1);
    return figures;
}

// range(0): 0 a scan that answers at once; 1 the engine's own scan (the list worker's, one
// thread: tavlero-scan -r -j 1 is its match in bench/compare.sh) with an empty scan cache;
// 2 the same with the cache a fill before left, so the engine reads no file. The time column
// includes making the window; the counters are the fill's own.
void BM_ListWindowTreeOf100000(benchmark::State& state) {
    const std::string tree = BenchTree();
    const std::string cache = BenchCacheFolder();
    const int mode = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(cache);
        if (mode == 2) FillTreeOnce(tree, ScanFunction{});
        std::mt19937 random(42);
        ScanFunction quick = [&](const std::string&, int, bool, bool, CMp3File::sink*,
                                 Mp3Result& result, Mp3Texts& texts) {
            ScanDone done = Completion(0, random);  // the worker's thread alone calls it
            result = done.result;
            texts = done.texts;
            return ScanOutcome::Scanned;
        };
        state.ResumeTiming();
        const TreeFillFigures f = FillTreeOnce(tree, mode == 0 ? quick : ScanFunction{});
        state.PauseTiming();
        state.counters["first_rows_ms"] = double(f.firstRows);
        state.counters["every_row_ms"] = double(f.everyRow);
        state.counters["worst_stall_ms"] = double(f.stall);
        state.counters["heap_bytes_per_row"] = f.heapPerRow;
        state.counters["rows"] = f.rows;
        if (f.rows == 0) state.SkipWithError("no row is shown");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListWindowTreeOf100000)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
