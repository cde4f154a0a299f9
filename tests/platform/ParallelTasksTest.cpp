#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/ParallelTasks.h"

namespace {

// Every task runs once, also when tasks run tasks themselves (deeper than the pool has
// threads) and when several threads run tasks at once.
TEST(ParallelTasks, NestedAndConcurrentRunsRunEveryTaskOnce)
{
    constexpr std::size_t kOuter = 24, kInner = 40;
    std::vector<std::atomic<int>> runs(4 * kOuter * kInner);
    auto outer = [&](std::size_t base) {
        platform::RunTasks(kOuter, 8, [&](std::size_t o) {
            platform::RunTasks(kInner, 8, [&](std::size_t i) { runs[base + o * kInner + i].fetch_add(1); });
        });
    };
    std::vector<std::thread> callers;
    for (std::size_t c = 0; c < 4; ++c)
        callers.emplace_back(outer, c * kOuter * kInner);
    for (std::thread& t : callers)
        t.join();
    std::size_t wrong = 0;
    for (const auto& r : runs)
        wrong += r.load() != 1;
    EXPECT_EQ(wrong, 0u);
}

TEST(ParallelTasks, AStopLeavesTheRestUnrun)
{
    std::atomic<int> asked{0}, ran{0};
    EXPECT_FALSE(platform::RunTasks(10'000, 8, [&] { return asked.fetch_add(1) >= 50; }, [&](std::size_t) { ++ran; }));
    EXPECT_LT(ran.load(), 10'000);
    EXPECT_GE(ran.load(), 50);
    EXPECT_TRUE(platform::RunTasks(100, 8, [] { return false; }, [](std::size_t) {}));
}

// A task that throws on the calling thread ends the call only once no helper runs a
// task any more: nothing touches the call's state after it returned.
TEST(ParallelTasks, AThrowOnTheCallingThreadWaitsForTheHelpers)
{
    const std::thread::id caller = std::this_thread::get_id();
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> running{0}, after{0};
        std::atomic<bool> returned{false};
        EXPECT_THROW(platform::RunTasks(64, 8, [&](std::size_t) {
            if (returned.load())
                ++after;
            ++running;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            --running;
            if (std::this_thread::get_id() == caller)
                throw std::runtime_error("task");
        }), std::runtime_error);
        returned = true;
        EXPECT_EQ(running.load(), 0) << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(after.load(), 0) << round;
    }
}

} // namespace
