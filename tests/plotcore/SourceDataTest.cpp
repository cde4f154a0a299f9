#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "plotcore/SourceData.h"

namespace {

double YOf(std::size_t i) { return std::sin(double(i) * 0.001) * 1000.0 + double(i % 7); }

// Blocks of every alignment across segments and pyramid blocks, with NaN and a step
// back in x, leave the series as the same samples added one by one.
TEST(SourceData, AddBlockEqualsAddsOneByOne)
{
    constexpr std::size_t n = 16384 + 32768 + 4099;
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = double(i) * 0.25;
        y[i] = i % 1013 == 5 ? std::nan("") : YOf(i);
    }
    struct Case {
        std::size_t block;
        std::size_t stepBackAt;   // x goes below its maximum there (n: never)
    } cases[] = {{1, n}, {15, n}, {16, 700}, {4096, n}, {5000, 30000}, {n, 40000}};
    for (const Case& c : cases) {
        std::vector<double> xs = x;
        if (c.stepBackAt < n)
            xs[c.stepBackAt] = -1;
        SourceData one, block;
        one.Init("one", nullptr);
        block.Init("block", nullptr);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE(one.Add(xs[i], y[i], true));
        ASSERT_TRUE(block.Add(xs[0], y[0], true));   // the blocks start off alignment
        for (std::size_t i = 1; i < n; i += c.block)
            ASSERT_TRUE(block.AddBlock(xs.data() + i, y.data() + i, std::min(c.block, n - i), true));
        ASSERT_EQ(block.GetnSamples(), n) << c.block;
        EXPECT_EQ(block.IsAscending(), one.IsAscending()) << c.block;
        EXPECT_EQ(block.xGlobalMinGet(), one.xGlobalMinGet()) << c.block;
        EXPECT_EQ(block.xGlobalMaxGet(), one.xGlobalMaxGet()) << c.block;
        for (std::size_t i = 0; i < n; i += 97) {
            ASSERT_EQ(block.xGet(i), one.xGet(i));
            ASSERT_TRUE(block.slopeGet(i));
        }
        for (std::size_t from : {std::size_t(0), std::size_t(3), std::size_t(4095), std::size_t(20000)})
            for (std::size_t to : {from + 1, from + 17, from + 4096, n}) {
                double lo1, hi1, lo2, hi2;
                one.yMinMax(from, to, lo1, hi1);
                block.yMinMax(from, to, lo2, hi2);
                ASSERT_EQ(lo1, lo2) << c.block << " " << from << ".." << to;
                ASSERT_EQ(hi1, hi2) << c.block << " " << from << ".." << to;
            }
    }
}

// Past the segments that are huge-page blocks (x and y from 2^18 samples, the slope
// flags and the pyramid's first level from about 2^21), with NaN in every place of a
// pyramid block: every block of the first two levels, and ranges across them, hold
// what the same samples added one by one give.
TEST(SourceData, BlocksIntoLargeSegmentsBuildThePyramidOfSingleAdds)
{
    constexpr std::size_t n = (std::size_t(1) << 21) + 300000 + 7;
    std::vector<double> x(n), y(n);
    std::uint64_t state = 99;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        x[i] = double(i) * 1e-3;
        y[i] = (i / 16) % 37 == i % 16 ? std::nan("") : double(state >> 20);
    }
    SourceData one, block;
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_TRUE(one.Add(x[i], y[i], false));
    for (std::size_t i = 0; i < n; i += 4096)
        ASSERT_TRUE(block.AddBlock(x.data() + i, y.data() + i, std::min<std::size_t>(4096, n - i), false));
    ASSERT_EQ(block.GetnSamples(), n);
    EXPECT_TRUE(block.IsAscending());
    EXPECT_EQ(block.xGlobalMaxGet(), x[n - 1]);
    for (std::size_t i = 0; i < n; i += 4093) {
        ASSERT_EQ(block.xGet(i), x[i]);
        ASSERT_FALSE(block.slopeGet(i));
    }
    ASSERT_FALSE(block.slopeGet(n - 1));
    for (const std::size_t size : {std::size_t(16), std::size_t(256), std::size_t(65536 + 5)})
        for (std::size_t from = 0; from < n; from += size) {
            const std::size_t to = std::min(n, from + size);
            double lo1, hi1, lo2, hi2;
            one.yMinMax(from, to, lo1, hi1);
            block.yMinMax(from, to, lo2, hi2);
            ASSERT_EQ(lo1, lo2) << from << ".." << to;
            ASSERT_EQ(hi1, hi2) << from << ".." << to;
        }
}

// A refill into kept storage, shorter and with other values, reads as a fresh series.
TEST(SourceData, RefillAfterResetForRefillReadsAsFresh)
{
    SourceData s, fresh;
    for (std::size_t i = 0; i < 70000; ++i)
        s.Add(double(i), 1e6 + double(i), false);
    s.ResetForRefill();
    EXPECT_EQ(s.GetnSamples(), 0u);
    EXPECT_TRUE(std::isinf(s.yGlobalMinGet()));
    for (std::size_t i = 0; i < 40000; ++i) {
        s.Add(double(i) + 0.5, -YOf(i), false);
        fresh.Add(double(i) + 0.5, -YOf(i), false);
    }
    EXPECT_EQ(s.xGlobalMinGet(), fresh.xGlobalMinGet());
    EXPECT_EQ(s.xGlobalMaxGet(), fresh.xGlobalMaxGet());
    for (std::size_t from : {std::size_t(0), std::size_t(17), std::size_t(4096)})
        for (std::size_t to : {from + 300, std::size_t(40000)}) {
            double lo1, hi1, lo2, hi2;
            s.yMinMax(from, to, lo1, hi1);
            fresh.yMinMax(from, to, lo2, hi2);
            EXPECT_EQ(lo1, lo2) << from << ".." << to;
            EXPECT_EQ(hi1, hi2) << from << ".." << to;
        }
}

TEST(SourceData, AppendsAcrossChunkBoundaries)
{
    SourceData s;
    s.Init("Source data", nullptr);
    // Crosses the first three storage segments (16384, 32768 and 65536 samples).
    constexpr std::size_t n = 16384 + 32768 + 65536 + 11;
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_TRUE(s.Add(double(i) * 0.5, YOf(i), i % 3 == 0));
    ASSERT_EQ(s.GetnSamples(), n);
    for (std::size_t i : {std::size_t(0), std::size_t(16383), std::size_t(16384), std::size_t(49151),
                          std::size_t(49152), std::size_t(114687), std::size_t(114688), n - 1}) {
        EXPECT_EQ(s.xGet(i), double(i) * 0.5) << i;
        EXPECT_EQ(s.yGet(i), YOf(i)) << i;
        EXPECT_EQ(s.slopeGet(i), i % 3 == 0) << i;
    }
    EXPECT_EQ(s.xGlobalMinGet(), 0.0);
    EXPECT_EQ(s.xGlobalMaxGet(), double(n - 1) * 0.5);
    EXPECT_TRUE(s.IsAscending());

    s.Reset();
    EXPECT_EQ(s.GetnSamples(), 0u);
    EXPECT_TRUE(std::isinf(s.yGlobalMinGet()));
    s.Add(1.0, 2.0, false);
    EXPECT_EQ(s.yGet(0), 2.0);
    EXPECT_EQ(s.yGlobalMinGet(), 2.0);
    EXPECT_EQ(s.yGlobalMaxGet(), 2.0);
}

TEST(SourceData, ReaderSeesConsistentPrefixWhileAnotherThreadAppends)
{
    SourceData s;
    constexpr std::size_t n = 150000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (std::size_t i = 0; i < n; ++i)
            s.Add(double(i), YOf(i), false);
        done = true;
    });

    int rounds = 0;
    bool finalRound = false;
    while (!finalRound) {
        finalRound = done.load();
        s.StartRead();
        const std::size_t count = s.GetnSamples();
        if (count > 0) {
            ASSERT_EQ(s.xGet(count - 1), double(count - 1));
            ASSERT_EQ(s.yGet(count - 1), YOf(count - 1));
            // The pyramid agrees with the samples for the published prefix.
            const std::size_t from = count / 3;
            double lo, hi;
            s.yMinMax(from, count, lo, hi);
            double rlo = INFINITY, rhi = -INFINITY;
            for (std::size_t i = from; i < count; i += 1) {
                rlo = std::fmin(rlo, YOf(i));
                rhi = std::fmax(rhi, YOf(i));
            }
            ASSERT_EQ(lo, rlo) << count;
            ASSERT_EQ(hi, rhi) << count;
        }
        s.StopRead();
        ++rounds;
    }
    writer.join();
    EXPECT_EQ(s.GetnSamples(), n);
    EXPECT_GT(rounds, 0);
}

TEST(SourceData, TransfersReportFirstBlockAndCompletion)
{
    SourceData s;
    EXPECT_FALSE(s.InitBlockTransfer());   // no transfer open
    s.Add(1, 1, false);
    s.InitDataTransfer(false);
    EXPECT_EQ(s.GetnSamples(), 0u);        // a transfer starts empty
    EXPECT_TRUE(s.IsReceiving());
    EXPECT_TRUE(s.InitBlockTransfer());
    s.Add(1, 1, false);
    s.TermBlockTransfer();
    EXPECT_FALSE(s.InitBlockTransfer());   // later blocks continue the data
    s.Add(2, 2, false);
    s.TermBlockTransfer();
    EXPECT_TRUE(s.TermDataTransfer());
    EXPECT_FALSE(s.TermDataTransfer());
    EXPECT_TRUE(s.IsComplete());
    EXPECT_EQ(s.GetnSamples(), 2u);

    s.InitDataTransfer(true);
    EXPECT_TRUE(s.IsWaveform());
    EXPECT_TRUE(s.TermDataTransfer());
    EXPECT_FALSE(s.IsComplete());          // nothing arrived
}

TEST(SourceData, RewriteLockIsReentrantAndAllowsOwnReads)
{
    SourceData s;
    s.Add(0, 5, false);
    s.LockData();
    s.Reset();           // takes the rewrite lock again on the same thread
    s.Add(0, 7, false);
    s.StartRead();
    EXPECT_EQ(s.yGet(0), 7.0);
    s.StopRead();
    s.UnlockData();

    // Another thread's rewrite proceeds once the lock is free.
    std::thread t([&] { s.Reset(); });
    t.join();
    EXPECT_EQ(s.GetnSamples(), 0u);
}

TEST(SourceData, NonAscendingXIsReported)
{
    SourceData s;
    s.Add(1, 0, false);
    s.Add(1, 0, false);   // equal x keeps the series ascending
    EXPECT_TRUE(s.IsAscending());
    s.Add(0.5, 0, false);
    EXPECT_FALSE(s.IsAscending());
    ColumnExtent c[4];
    EXPECT_FALSE(s.GetColumns(0, 2, 4, s.GetnSamples(), c));
}

} // namespace
