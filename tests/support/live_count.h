#pragma once
// Counts live instances, so a test sees whether every copy of a payload was freed.

#include <atomic>

namespace tavlero_test {

struct Counted {
    static inline std::atomic<int> alive{0};
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
};

}  // namespace tavlero_test
