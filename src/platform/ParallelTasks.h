#pragma once
// Runs task(0) .. task(count - 1) on up to `threads` threads (this one included), each
// task after asking stop() (a callable returning true to stop). False when it said
// stop: some tasks did not run. A task may itself run tasks: this thread always takes
// part, so they finish even while every pool thread is busy.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>

namespace platform {

// Threads for work of `elements` elements: one below `worth` (where starting threads
// costs more than it saves), else up to the hardware's count (at most 8).
inline unsigned ThreadsFor(std::size_t elements, std::size_t worth = std::size_t(1) << 16)
{
    if (elements < worth)
        return 1;
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// Runs call(context) on this thread and at the same time on up to `helpers` threads of
// a pool shared by the process (started when first wanted, kept for later calls);
// returns when every run has returned, also when this thread's run throws. A run must
// return soon once there is nothing left to do: helpers that start late find that.
void RunTogether(unsigned helpers, void (*call)(void*), void* context);

template <class Stop, class Task>
bool RunTasks(std::size_t count, unsigned threads, const Stop& stop, const Task& task)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    auto work = [&] {
        for (;;) {
            const std::size_t t = next.fetch_add(1, std::memory_order_relaxed);
            if (t >= count || stopped.load(std::memory_order_relaxed))
                return;
            if (stop()) {
                stopped = true;
                return;
            }
            task(t);
        }
    };
    const std::size_t used = std::min<std::size_t>(threads, count);
    if (used > 1)
        RunTogether(unsigned(used - 1), [](void* w) { (*static_cast<decltype(work)*>(w))(); }, &work);
    else
        work();
    return !stopped.load();
}

// The same without a stop test.
template <class Task>
void RunTasks(std::size_t count, unsigned threads, const Task& task)
{
    RunTasks(count, threads, [] { return false; }, task);
}

} // namespace platform
