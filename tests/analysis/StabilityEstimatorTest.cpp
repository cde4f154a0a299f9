// The stability functions over all m at once: equal to one m at a time on any number of
// threads, equal to the plain definition, progress in order, and a prompt stop.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "analysis/StabilityEstimator.h"

namespace {

// Rates near 1e7 with white noise and a drift, so that the phase grows large while the
// second differences stay small; the reference points are about 1 ms apart.
std::vector<GroupPoint> DriftingRates(std::size_t groups, std::uint64_t seed)
{
    std::vector<GroupPoint> points{{0.0, 0.0}};
    std::uint64_t s = seed;
    for (std::size_t k = 1; k < groups; ++k) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = double(s >> 11) / 9007199254740992.0 - 0.5;
        const double dt = 1e-3 * (1 + 1e-4 * noise);
        const double rate = 1e7 + 1e-2 * double(k) + 3.0 * noise;
        points.push_back({points.back().t + dt, points.back().c + rate * dt});
    }
    return points;
}

// The modified Allan deviation straight from its definition: every term summed anew.
double MadevByDefinition(const std::vector<GroupPoint>& p, std::size_t m)
{
    const std::size_t n = p.size();
    std::vector<double> rates(n - 1);
    double mean = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        rates[k] = (p[k + 1].c - p[k].c) / (p[k + 1].t - p[k].t);
        mean += rates[k];
    }
    mean /= double(n - 1);
    std::vector<double> x(n, 0.0);
    for (std::size_t k = 0; k + 1 < n; ++k)
        x[k + 1] = x[k] + (rates[k] - mean);
    const std::size_t terms = n - 3 * m + 1;
    double sum = 0;
    for (std::size_t j = 0; j < terms; ++j) {
        double w = 0;
        for (std::size_t i = j; i < j + m; ++i)
            w += x[i + 2 * m] - 2 * x[i + m] + x[i];
        sum += w * w;
    }
    const double m2 = double(m) * double(m);
    return std::sqrt(sum / (2 * m2 * m2 * double(terms)));
}

TEST(StabilityEstimator, MadevEqualsTheDefinitionForEveryM)
{
    // Sizes that leave every kind of remainder of the terms over blocks of m, up to the
    // largest m with a term.
    for (std::size_t groups : {20u, 21u, 22u, 23u, 37u, 401u}) {
        const std::vector<GroupPoint> points = DriftingRates(groups, groups);
        const StabilityEstimator e(points);
        for (std::size_t m = 1; 3 * m + 1 <= groups; ++m) {
            const StabilityEstimator::Result r = e.Madev(m);
            ASSERT_TRUE(r.valid) << groups << " m=" << m;
            const double expected = MadevByDefinition(points, m);
            EXPECT_NEAR(r.sigma / expected, 1.0, 1e-12) << groups << " m=" << m;
        }
        EXPECT_FALSE(e.Madev((groups - 1) / 3 + 1).valid) << groups;
    }
}

TEST(StabilityEstimator, DeviationsOnAnyNumberOfThreadsEqualEachM)
{
    const StabilityEstimator e(DriftingRates(5000, 7));
    for (bool modified : {false, true}) {
        const std::size_t maxM = modified ? e.MadevMaxM() : e.AdevMaxM();
        for (unsigned threads : {1u, 3u, 0u}) {
            std::vector<StabilityEstimator::Result> results;
            std::vector<std::size_t> progress;
            bool otherThread = false;
            const auto caller = std::this_thread::get_id();
            ASSERT_TRUE(e.Deviations(
                modified, maxM, results, {},
                [&](std::size_t done) {
                    progress.push_back(done);
                    otherThread |= std::this_thread::get_id() != caller;
                },
                threads));
            ASSERT_EQ(results.size(), maxM);
            for (std::size_t m = 1; m <= maxM; ++m) {
                const StabilityEstimator::Result one = modified ? e.Madev(m) : e.Adev(m);
                ASSERT_TRUE(results[m - 1].valid) << m;
                EXPECT_EQ(results[m - 1].sigma, one.sigma) << modified << " m=" << m << " threads " << threads;
                EXPECT_EQ(results[m - 1].meanRate, one.meanRate) << m;
            }
            ASSERT_FALSE(progress.empty());
            EXPECT_EQ(progress.back(), maxM);
            for (std::size_t i = 1; i < progress.size(); ++i)
                EXPECT_LT(progress[i - 1], progress[i]);
            EXPECT_FALSE(otherThread);
        }
    }
}

TEST(StabilityEstimator, StopDuringDeviationsEndsThem)
{
    // A million groups: all 707 m values would take far longer than the stop.
    const StabilityEstimator e(DriftingRates(1'000'000, 3));
    for (unsigned threads : {1u, 0u}) {
        std::atomic<bool> started{false};
        std::vector<StabilityEstimator::Result> results;
        const bool ok = e.Deviations(
            true, e.MadevMaxM(), results, [&] { return started.load(); },
            [&](std::size_t) { started = true; }, threads);
        EXPECT_FALSE(ok) << threads;
        std::size_t valid = 0;
        for (const StabilityEstimator::Result& r : results)
            valid += r.valid;
        EXPECT_GE(valid, 1u) << threads;
        EXPECT_LT(valid, e.MadevMaxM() / 2) << threads;
    }
}

} // namespace
