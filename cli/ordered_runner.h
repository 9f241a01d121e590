#pragma once
// Runs work(i) for i = 0 .. count-1 on a few threads and hands the results to emit(i, r) on
// the calling thread in index order, so the output never depends on which thread was faster.
// A single item is worked on the calling thread.
// The workers stay at most a fixed window ahead of the caller, so a slow writer (a pipe, a
// terminal) never makes results pile up in memory.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

template <typename Result>
class COrderedRunner {
public:
    using Work = std::function<Result(std::size_t)>;
    using Emit = std::function<void(std::size_t, Result&&)>;
    // Called on the calling thread now and then while it waits, with the number finished.
    using Tick = std::function<void(std::size_t)>;

    // `work` must not throw; it runs on the worker threads, concurrently with itself.
    static void Run(std::size_t count, int jobs, const Work& work, const Emit& emit,
                    const Tick& tick = {}) {
        if (count == 0) return;
        if (count == 1) {
            // One item: a thread of its own would only add its start and two hand-overs.
            emit(0, work(0));
            if (tick) tick(count);
            return;
        }
        const std::size_t threads = std::max<std::size_t>(
            1, std::min<std::size_t>(count, jobs > 0 ? static_cast<std::size_t>(jobs) : 1));
        State state(count, threads * kAheadPerThread);
        std::vector<std::thread> workers;
        workers.reserve(threads);
        for (std::size_t t = 0; t < threads; ++t) {
            workers.emplace_back([&state, &work] { WorkLoop(state, work); });
        }
        for (std::size_t i = 0; i < count; ++i) {
            std::unique_ptr<Result> result;
            {
                std::unique_lock lock(state.mutex);
                while (!state.slots[i]) {
                    if (tick) {
                        const std::size_t done = state.finished;
                        lock.unlock();
                        tick(done);
                        lock.lock();
                        if (state.slots[i]) break;
                        state.ready.wait_for(lock, std::chrono::milliseconds(100));
                    } else {
                        state.ready.wait(lock);
                    }
                }
                result = std::move(state.slots[i]);
                state.taken = i + 1;
            }
            state.room.notify_all();
            emit(i, std::move(*result));
        }
        for (std::thread& w : workers) w.join();
        if (tick) tick(count);
    }

    // How many results each worker may have finished before the caller takes them.
    static constexpr std::size_t kAheadPerThread = 64;

private:
    struct State {
        State(std::size_t n, std::size_t ahead) : slots(n), window(ahead) {}
        std::mutex mutex;
        std::condition_variable ready;               // a result arrived
        std::condition_variable room;                // the caller took one, so the window moved
        std::vector<std::unique_ptr<Result>> slots;  // filled by the workers, emptied in order
        std::size_t next = 0;                        // next index to take
        std::size_t finished = 0;
        std::size_t taken = 0;     // results handed to the caller so far
        const std::size_t window;  // next - taken never exceeds it
    };

    static void WorkLoop(State& state, const Work& work) {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock lock(state.mutex);
                // The item the caller waits for is always inside the window, so this never
                // waits on itself.
                state.room.wait(lock, [&] {
                    return state.next >= state.slots.size() ||
                           state.next < state.taken + state.window;
                });
                if (state.next >= state.slots.size()) return;
                i = state.next++;
            }
            auto result = std::make_unique<Result>(work(i));
            {
                std::lock_guard lock(state.mutex);
                state.slots[i] = std::move(result);
                ++state.finished;
            }
            state.ready.notify_one();
        }
    }
};
