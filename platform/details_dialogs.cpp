/*
 * Keeps one process-wide maker in a function-local static that starts empty; nothing here locks,
 * so setting and reading it must not overlap across threads.
 */
#include "platform/details_dialogs.h"

namespace {
DetailsDialogMaker& Maker() {
    static DetailsDialogMaker maker;
    return maker;
}
}  // namespace

DetailsDialogMaker SetDetailsDialogMaker(DetailsDialogMaker maker) {
    DetailsDialogMaker previous = std::move(Maker());
    Maker() = std::move(maker);
    return previous;
}

const DetailsDialogMaker& GetDetailsDialogMaker() { return Maker(); }
