// Appending to a series, asking its pyramid for pixel columns, and its read/rewrite lock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "plotcore/SourceData.h"

namespace {

constexpr std::size_t kTenMillion = 10'000'000;

void Fill(SourceData& s, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        s.Add(double(i) * 1e-6, 1e7 + 50.0 * std::sin(double(i) * 1e-4), false);
}

void BM_Append10M(benchmark::State& state)
{
    for (auto _ : state) {
        SourceData s;
        Fill(s, kTenMillion);
        benchmark::DoNotOptimize(s.GetnSamples());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kTenMillion));
}
BENCHMARK(BM_Append10M)->Unit(benchmark::kMillisecond);

void BM_Columns1920Over10M(benchmark::State& state)
{
    static std::unique_ptr<SourceData> s = [] {
        auto p = std::make_unique<SourceData>();
        Fill(*p, kTenMillion);
        return p;
    }();
    const std::size_t columns = 1920;
    std::vector<ColumnExtent> out(columns);
    const std::size_t n = s->GetnSamples();
    const double x0 = s->xGet(0), x1 = s->xGet(n - 1);
    for (auto _ : state) {
        s->GetColumns(x0, x1, columns, n, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Columns1920Over10M)->Unit(benchmark::kMicrosecond);

// One read lock taken and released, alone and by several threads at once.
void BM_ReadLock(benchmark::State& state)
{
    static SourceData s;
    for (auto _ : state) {
        s.StartRead();
        benchmark::DoNotOptimize(s.GetnSamples());
        s.StopRead();
    }
}
BENCHMARK(BM_ReadLock)->Threads(1)->Threads(4);

// How long a rewrite waits while four threads keep reading, each read walking the first
// range(0) samples. The readers give up after 2 s, so a rewrite they would hold off
// longer shows as about 2000 ms.
void BM_RewriteAmidFourReaders(benchmark::State& state)
{
    SourceData s;
    Fill(s, 100000);
    const std::size_t walk = std::size_t(state.range(0));
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<int> reading{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < 4; ++t)
            readers.emplace_back([&] {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                bool counted = false;
                while (!stop && std::chrono::steady_clock::now() < until) {
                    s.StartRead();
                    double sum = 0;
                    for (std::size_t i = 0, n = std::min(walk, s.GetnSamples()); i < n; ++i)
                        sum += s.yGet(i);
                    benchmark::DoNotOptimize(sum);
                    s.StopRead();
                    if (!counted) {
                        counted = true;
                        ++reading;
                    }
                }
            });
        while (reading < 4)
            std::this_thread::yield();
        const auto start = std::chrono::steady_clock::now();
        s.LockData();
        const auto got = std::chrono::steady_clock::now();
        s.UnlockData();
        stop = true;
        for (std::thread& t : readers)
            t.join();
        state.SetIterationTime(std::chrono::duration<double>(got - start).count());
    }
}
BENCHMARK(BM_RewriteAmidFourReaders)->Arg(100)->Arg(10000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
