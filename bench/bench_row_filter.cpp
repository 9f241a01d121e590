// The list's filter over a large collection: how long one pass over every row takes, the walk the
// window makes when the filter changes and after each batch of completed scans while it is on.
// 100,000 items named as a collection names them: artist/album/NN title.mp3.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "filelist/list_item.h"
#include "filelist/row_filter.h"

namespace {

constexpr int kItems = 100000;

const std::vector<std::unique_ptr<LVItemData>>& Collection() {
    static const std::vector<std::unique_ptr<LVItemData>> items = [] {
        std::vector<std::unique_ptr<LVItemData>> made;
        made.reserve(kItems);
        for (int i = 0; i < kItems; ++i) {
            const std::string folder = "/music/Artiste " + std::to_string(i / 240) + "/Album " +
                                       std::to_string(i / 12 % 20) + " (Édition)";
            auto item = MakeListItem(folder + "/" + std::to_string(i % 12 + 1) +
                                     " Chanson numéro " + std::to_string(i) + ".mp3");
            item->bScanned = true;
            item->texts.quality = i % 3;
            made.push_back(std::move(item));
        }
        return made;
    }();
    return items;
}

void Pass(benchmark::State& state, const RowFilter& filter) {
    const auto& items = Collection();
    for (auto _ : state) {
        int accepted = 0;
        for (const auto& item : items) accepted += filter.Accepts(*item) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_FilterText(benchmark::State& state) {
    RowFilter filter;
    filter.text = "ÉDITION) X";  // found nowhere: every name and folder is read to its end
    filter.root = "/music";
    Pass(state, filter);
}
BENCHMARK(BM_FilterText)->Unit(benchmark::kMillisecond);

void BM_FilterCategory(benchmark::State& state) {
    RowFilter filter;
    filter.category = RowCategory::Bad;
    Pass(state, filter);
}
BENCHMARK(BM_FilterCategory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
