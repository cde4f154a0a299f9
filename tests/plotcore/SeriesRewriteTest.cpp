#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "plotcore/SourceData.h"
#include "support/OverlappingReaders.h"
#include "support/RunEvents.h"

namespace {

constexpr int kReaders = 4;
constexpr int kLimitMs = 5000;

struct RewriteCase {
    const char* name;
    bool nestedReads;     // the readers read again inside their reads
    bool rewriterReads;   // the rewrite reads the series while it holds the rewrite
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class SeriesRewrite : public ::testing::TestWithParam<RewriteCase> {};

// A rewrite gets through readers that keep the series read-locked without a gap; the
// readers never see it happen under a read and go on reading afterwards.
TEST_P(SeriesRewrite, GetsThroughOverlappingReads)
{
    const RewriteCase& c = GetParam();
    SourceData s;
    for (int i = 0; i < 1000; ++i)
        s.Add(i, i, false);
    OverlappingReaders readers(s, kReaders, c.nestedReads);
    ASSERT_TRUE(RunUntil([&] { return readers.Reads() >= 20; }, kLimitMs));

    std::atomic<bool> rewritten{false};
    std::size_t seenInside = 0, keptInside = 0;
    std::thread rewriter([&] {
        if (c.rewriterReads) {
            s.LockData();
            s.StartRead();
            seenInside = s.GetnSamples();
            s.StopRead();
            s.Reset();
            s.Add(0, 1, false);
            s.StartRead();
            keptInside = s.GetnSamples();
            s.StopRead();
            s.UnlockData();
        } else {
            s.Reset();
        }
        rewritten = true;
    });
    const bool inTime = RunUntil([&] { return rewritten.load(); }, kLimitMs);
    const unsigned readsAtRewrite = readers.Reads();
    const bool readersGoOn = inTime && RunUntil([&] { return readers.Reads() > readsAtRewrite + 20; }, kLimitMs);
    readers.Stop();   // lets a starved rewrite through
    rewriter.join();

    EXPECT_TRUE(inTime) << "the rewrite waited more than " << kLimitMs << " ms for overlapping reads";
    EXPECT_TRUE(readersGoOn);
    EXPECT_FALSE(readers.SawRewrite());
    EXPECT_EQ(s.GetnSamples(), c.rewriterReads ? 1u : 0u);
    if (c.rewriterReads) {
        EXPECT_EQ(seenInside, 1000u);
        EXPECT_EQ(keptInside, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, SeriesRewrite,
                         ::testing::Values(RewriteCase{"PlainReads", false, false},
                                           RewriteCase{"NestedReads", true, false},
                                           RewriteCase{"RewriterReadsInside", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two orders in which an analysis takes its locks: the refill holds the parent's read
// and waits for its own rewrite, a live step holds its own rewrite and reads the parent.
// The live step's read must not queue behind a rewrite of the parent that waits for the
// refill's read.
TEST(SeriesRewriteOrder, DerivedRewriteReadsItsParentWhileTheParentsRewriteWaits)
{
    SourceData parent, derived;
    parent.Add(0, 1, false);
    std::atomic<bool> parentRead{false}, parentRewriteAsked{false}, derivedHeld{false};
    std::thread refill([&] {
        parent.StartRead();
        parentRead = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
        while (!derivedHeld && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        derived.LockData();   // waits for the live step
        derived.UnlockData();
        parent.StopRead();
    });
    EXPECT_TRUE(RunUntil([&] { return parentRead.load(); }, kLimitMs));
    std::thread parentRewrite([&] {
        parentRewriteAsked = true;
        parent.Reset();       // waits for the refill's read
    });
    EXPECT_TRUE(RunUntil([&] { return parentRewriteAsked.load(); }, kLimitMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));   // into its wait
    derived.LockData();
    derivedHeld = true;
    parent.StartRead();
    EXPECT_EQ(parent.GetnSamples(), 1u);   // the parent's rewrite has not run yet
    parent.StopRead();
    derived.UnlockData();
    refill.join();
    parentRewrite.join();
    EXPECT_EQ(parent.GetnSamples(), 0u);
}

} // namespace
