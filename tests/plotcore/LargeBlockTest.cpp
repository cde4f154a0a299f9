// Large blocks, which AddBlock stores on several threads, leave a series as the same
// samples added one by one: to the bit, pyramid and x extremes included.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "plotcore/SourceData.h"

namespace {

constexpr std::size_t kNone = std::size_t(-1);

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

struct Samples {
    std::vector<double> x, y;
};

// Ascending x; y random, with NaN and both zeros where zero is a block's bound: in
// the first half no negative y (zero is the minimum), in the second no positive one.
Samples Make(std::size_t n, std::uint64_t seed)
{
    Samples s{std::vector<double>(n), std::vector<double>(n)};
    std::uint64_t state = seed;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const unsigned pick = unsigned(state >> 61);
        const double value = double(state >> 40) + 1.0;
        const double sign = i < n / 2 ? 1.0 : -1.0;
        s.x[i] = double(i) * 0.5;
        s.y[i] = pick == 0 ? 0.0 : pick == 1 ? -0.0 : pick == 2 ? std::nan("") : sign * value;
    }
    return s;
}

void ExpectSame(const SourceData& one, const SourceData& block, const char* name)
{
    const std::size_t n = one.GetnSamples();
    ASSERT_EQ(block.GetnSamples(), n) << name;
    EXPECT_EQ(block.IsAscending(), one.IsAscending()) << name;
    EXPECT_EQ(Bits(block.xGlobalMinGet()), Bits(one.xGlobalMinGet())) << name;
    EXPECT_EQ(Bits(block.xGlobalMaxGet()), Bits(one.xGlobalMaxGet())) << name;
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(Bits(block.xGet(i)), Bits(one.xGet(i))) << name << " " << i;
        ASSERT_EQ(Bits(block.yGet(i)), Bits(one.yGet(i))) << name << " " << i;
        ASSERT_EQ(block.slopeGet(i), one.slopeGet(i)) << name << " " << i;
    }
    auto same = [&](std::size_t from, std::size_t to) {
        double lo1, hi1, lo2, hi2;
        one.yMinMax(from, to, lo1, hi1);
        block.yMinMax(from, to, lo2, hi2);
        return Bits(lo1) == Bits(lo2) && Bits(hi1) == Bits(hi2);
    };
    // Tiles of 16^k from 0 answer from one pyramid entry each: every entry of levels 1..5.
    for (std::size_t size = 16; size <= (std::size_t(1) << 20); size *= 16)
        for (std::size_t from = 0; from + size <= n; from += size)
            ASSERT_TRUE(same(from, from + size)) << name << " " << from << "+" << size;
    std::uint64_t state = 7;
    for (int r = 0; r < 3000; ++r) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::size_t a = std::size_t(state >> 20) % (n + 1);
        const std::size_t b = std::size_t(state >> 5) % (n + 1);
        ASSERT_TRUE(same(std::min(a, b), std::max(a, b))) << name << " " << a << " " << b;
    }
    ASSERT_TRUE(same(0, n)) << name;
}

TEST(LargeBlock, StoredByThreadsEqualsAddsOneByOne)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::size_t before;   // samples added one by one first
        std::size_t first;    // the first large block
        std::size_t second;   // a second large block (0: none)
        std::size_t xAt;      // x[xAt] (of all samples) becomes xValue (kNone: none)
        double xValue;
        bool refill;          // into storage kept by ResetForRefill
    } cases[] = {
        {"aligned start, ends mid-block", 0, (std::size_t(1) << 21) + 3 * 4096 + 100, 0, kNone, 0, false},
        {"unaligned start", 17 * 4096 + 5, 300007, 0, kNone, 0, false},
        {"aligned ends", 65536, std::size_t(1) << 18, 0, kNone, 0, true},
        {"second block", 3, 200000, 400001, kNone, 0, false},
        {"step down at a chunk boundary", 0, std::size_t(1) << 21, 0, std::size_t(1) << 20, -5.0, true},
        {"NaN x", 100, 500000, 0, 250001, kNaN, false},
        {"infinite last x", 0, 300000, 0, 299999, kInf, false},
        {"second block starts below", 0, 200000, 200000, 200000, 10.0, false},
        {"-0.0 after the first x, 0.0", 0, 300000, 0, 150000, -0.0, false},
    };
    for (const Case& c : cases) {
        const std::size_t n = c.before + c.first + c.second;
        Samples s = Make(n, 12345 + n);
        if (c.xAt != kNone)
            s.x[c.xAt] = c.xValue;
        // A block carries one slope flag: the first true, the second false.
        auto slope = [&](std::size_t i) { return i < c.before ? i % 2 == 0 : i < c.before + c.first; };
        SourceData one, block;
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE(one.Add(s.x[i], s.y[i], slope(i)));
        if (c.refill) {
            const Samples other = Make(n + 5000, 1);
            ASSERT_TRUE(block.AddBlock(other.x.data(), other.y.data(), n + 5000, false));
            block.ResetForRefill();
        }
        for (std::size_t i = 0; i < c.before; ++i)
            ASSERT_TRUE(block.Add(s.x[i], s.y[i], slope(i)));
        ASSERT_TRUE(block.AddBlock(s.x.data() + c.before, s.y.data() + c.before, c.first, true));
        const std::size_t next = c.before + c.first;
        if (c.second > 0) {
            ASSERT_TRUE(block.AddBlock(s.x.data() + next, s.y.data() + next, c.second, false));
        }
        ExpectSame(one, block, c.name);
    }
}

// A block that storage cannot take is refused before any of it is read: nothing is
// published and the series goes on as before.
TEST(LargeBlock, ABlockBeyondTheCapacityIsRefusedWhole)
{
    const Samples s = Make(300000, 3);
    SourceData one, block;
    for (std::size_t i = 0; i < 1000; ++i) {
        ASSERT_TRUE(one.Add(s.x[i], s.y[i], false));
        ASSERT_TRUE(block.Add(s.x[i], s.y[i], false));
    }
    EXPECT_FALSE(block.AddBlock(s.x.data(), s.y.data(), std::size_t(-1) / 2, true));
    EXPECT_EQ(block.GetnSamples(), 1000u);
    for (std::size_t i = 1000; i < s.x.size(); ++i)
        ASSERT_TRUE(one.Add(s.x[i], s.y[i], false));
    ASSERT_TRUE(block.AddBlock(s.x.data() + 1000, s.y.data() + 1000, s.x.size() - 1000, false));
    ExpectSame(one, block, "after the refused block");
}

} // namespace
