// Appending to a series, asking its pyramid for pixel columns, and its read/rewrite lock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "plotcore/PageMemory.h"
#include "plotcore/SourceData.h"

namespace {

constexpr std::size_t kTenMillion = 10'000'000;

void Fill(SourceData& s, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        s.Add(double(i) * 1e-6, 1e7 + 50.0 * std::sin(double(i) * 1e-4), false);
}

// The samples of the building benchmarks, made once.
struct Samples {
    std::vector<double> x, y;
};
const Samples& TenMillion()
{
    static const Samples s = [] {
        Samples v{std::vector<double>(kTenMillion), std::vector<double>(kTenMillion)};
        for (std::size_t i = 0; i < kTenMillion; ++i) {
            v.x[i] = double(i) * 1e-6;
            v.y[i] = 1e7 + 50.0 * std::sin(double(i) * 1e-4);
        }
        return v;
    }();
    return s;
}

// A new series of 10 M samples, one Add each (the capture's and the reader's path).
void BM_Append10M(benchmark::State& state)
{
    const std::vector<double>& x = TenMillion().x;
    const std::vector<double>& y = TenMillion().y;
    for (auto _ : state) {
        SourceData s;
        for (std::size_t i = 0; i < kTenMillion; ++i)
            s.Add(x[i], y[i], false);
        benchmark::DoNotOptimize(s.GetnSamples());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kTenMillion));
}
BENCHMARK(BM_Append10M)->Unit(benchmark::kMillisecond);

// The same in blocks of 4096 (AddBlock).
void BM_AppendBlocks10M(benchmark::State& state)
{
    const std::vector<double>& x = TenMillion().x;
    const std::vector<double>& y = TenMillion().y;
    for (auto _ : state) {
        SourceData s;
        for (std::size_t i = 0; i < kTenMillion; i += 4096)
            s.AddBlock(x.data() + i, y.data() + i, std::min<std::size_t>(4096, kTenMillion - i), false);
        benchmark::DoNotOptimize(s.GetnSamples());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kTenMillion));
}
BENCHMARK(BM_AppendBlocks10M)->Unit(benchmark::kMillisecond);

// One computed spectrum of 2^21 points refilled into a series that keeps its storage:
// the last step of the spectrum pipeline.
void BM_RefillOneBlock2M(benchmark::State& state)
{
    constexpr std::size_t n = std::size_t(1) << 21;
    const double* x = TenMillion().x.data();
    const double* y = TenMillion().y.data();
    SourceData s;
    s.AddBlock(x, y, n, false);
    for (auto _ : state) {
        s.ResetForRefill();
        s.AddBlock(x, y, n, false);
        benchmark::DoNotOptimize(s.GetnSamples());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(n));
}
BENCHMARK(BM_RefillOneBlock2M)->Unit(benchmark::kMillisecond);

// The peer: what a plotting library's setData does with the two arrays, a copy of
// each into new storage (and no level-of-detail index).
void BM_PlainCopy10M(benchmark::State& state)
{
    const std::vector<double>& x = TenMillion().x;
    const std::vector<double>& y = TenMillion().y;
    for (auto _ : state) {
        std::vector<double> cx(x), cy(y);
        benchmark::DoNotOptimize(cx.data());
        benchmark::DoNotOptimize(cy.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kTenMillion));
}
BENCHMARK(BM_PlainCopy10M)->Unit(benchmark::kMillisecond);

// First touch of as many fresh bytes as the series stores (x, y, slope flag: 17 bytes a
// sample) in ordinary 4 KiB pages, one thread: what the peer's copy pays.
void BM_FreshPages10M(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<char[]> bytes(new char[17 * kTenMillion]);
        for (std::size_t i = 0; i < 17 * kTenMillion; i += 4096)
            bytes[i] = 1;
        benchmark::DoNotOptimize(bytes.get());
    }
}
BENCHMARK(BM_FreshPages10M)->Unit(benchmark::kMillisecond);

// The same bytes in the series' own large blocks (huge pages where the system has them):
// the floor of a series built into fresh storage.
void BM_FreshHugePages10M(benchmark::State& state)
{
    constexpr std::size_t bytes = 17 * kTenMillion;
    for (auto _ : state) {
        char* block = static_cast<char*>(plotcore::AllocatePages(bytes));
        for (std::size_t i = 0; i < bytes; i += 4096)
            block[i] = 1;
        benchmark::DoNotOptimize(block);
        plotcore::FreePages(block, bytes);
    }
}
BENCHMARK(BM_FreshHugePages10M)->Unit(benchmark::kMillisecond);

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
