/*
 * Orders two items by scan state first, then by whether they have a value, then by the column's
 * integer or text key.
 */
#include "filelist/item_compare.h"

#include "filelist/text_compare.h"

int Compare(const CColumnCatalogue& catalogue, const SortOrder& order, const LVItemData& a,
            const LVItemData& b) {
    if (!a.bScanned && !b.bScanned) return 0;
    if (a.bScanned != b.bScanned) return a.bScanned ? -1 : 1;

    const ColumnDesc* d = catalogue.Find(order.columnId);
    if (!d) return 0;
    if (d->hasValue) {
        const bool x = d->hasValue(a);
        if (x != d->hasValue(b)) return x ? -1 : 1;
    }
    ColumnDesc::IntField key = d->sortField;
    if (!key && d->kind == 0) key = d->intTextField;
    if (key) {
        const auto x = key(a);
        const auto y = key(b);
        // With keys 5 and 5 both argument orders give 1; SortItems tests for -1 alone and so takes
        // the two as equivalent.
        if (!order.reverse) return x < y ? -1 : 1;
        return y < x ? -1 : 1;
    }
    if (d->kind == 1 && d->textField) {
        return order.reverse ? CompareTextNoCase(d->textField(b), d->textField(a))
                             : CompareTextNoCase(d->textField(a), d->textField(b));
    }
    return 0;
}
