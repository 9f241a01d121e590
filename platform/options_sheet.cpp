/*
 * Holds the program's single runner in a function-local static; test it before calling, since an
 * empty std::function throws when invoked.
 */
#include "platform/options_sheet.h"

namespace {
OptionsSheetRunner& Runner() {
    static OptionsSheetRunner runner;
    return runner;
}
}  // namespace

OptionsSheetRunner SetOptionsSheetRunner(OptionsSheetRunner runner) {
    OptionsSheetRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

const OptionsSheetRunner& GetOptionsSheetRunner() { return Runner(); }
