#pragma once
// The order of two list items for the list's sort column and direction.

#include <algorithm>
#include <iterator>

#include "filelist/column_catalogue.h"
#include "filelist/list_item.h"

struct SortOrder {
    int columnId = kColumnName;
    bool reverse = false;
};

// -1 when a sorts before b. Scanned items come before unscanned ones in either direction;
// two unscanned items are equal. So do items with a value before those without, in a column
// that tells them apart. An integer sort key never gives 0: equal keys give 1.
int Compare(const CColumnCatalogue& catalogue, const SortOrder& order, const LVItemData& a,
            const LVItemData& b);

// Sorts a range of item pointers (raw or smart); items that compare equal may end up in
// any order.
template <typename It>
void SortItems(const CColumnCatalogue& catalogue, const SortOrder& order, It first, It last) {
    std::sort(first, last, [&](const auto& a, const auto& b) {
        return Compare(catalogue, order, *a, *b) == -1;
    });
}
