// Edge times of the signal model as measurements read them (the same edges again, in
// runs, back and forth): every read is the one a fresh signal gives, bit for bit, and
// lies within the rounding of the phase of the direct solution: at most 1e-15 of the
// phase's magnitude in cycles (edge index + peak FM phase + 1), as time at the lowest
// frequency. The first edge after a time is the one the direct solutions settle on.

#include "sim/core/InputSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The root of phase + carrier t + fmDeviation / (2 pi fmRate) (1 - cos(2 pi fmRate t)) =
// target in long double, by halving the interval the FM allows: the direct solution.
double DirectPhaseTime(const sim::InputSignal& in, double target)
{
    const sim::SignalSettings& s = in.Settings();
    if (s.fmDeviation == 0.0 || s.fmRate == 0.0)
        return (target - s.phase) / s.carrier;
    const long double w = 2.0L * 3.141592653589793238462643383279502884L * s.fmRate;
    const long double scale = s.fmDeviation / w;
    long double lo = (target - s.phase - 2.0L * scale) / s.carrier, hi = (target - s.phase) / s.carrier;
    for (int i = 0; i < 200 && lo < hi; ++i) {
        const long double mid = 0.5L * (lo + hi);
        if (mid <= lo || mid >= hi)
            break;
        (s.phase + s.carrier * mid + scale * (1.0L - std::cos(w * mid)) < target ? lo : hi) = mid;
    }
    return static_cast<double>(0.5L * (lo + hi));
}

// The bound of the header: the difference the rounding of the phase allows.
double Rounding(const sim::SignalSettings& s, double target)
{
    const double peakFmPhase = s.fmRate > 0 ? 2.0 * s.fmDeviation / (2.0 * 3.141592653589793 * s.fmRate) : 0.0;
    return 1e-15 * (std::fabs(target) + peakFmPhase + 1.0) / (s.carrier - s.fmDeviation);
}

struct Case {
    const char* name;
    sim::SignalSettings s;
};

std::vector<Case> Cases()
{
    sim::SignalSettings fm;
    fm.carrier = 1e7;
    fm.fmDeviation = 1e3;
    fm.fmRate = 1e3;
    sim::SignalSettings noisy = fm;
    noisy.jitter = 2e-11;
    noisy.flickerPm = 1e-10;
    noisy.whiteFm = 1e-10;
    noisy.randomWalkFm = 1e-10;
    noisy.phase = 0.3;
    sim::SignalSettings bursts = noisy;
    bursts.burstCycles = 5;
    bursts.burstPeriod = 1e-6;
    sim::SignalSettings plain;
    plain.carrier = 3e6;
    plain.jitter = 1e-11;
    sim::SignalSettings deep; // 10 % deviation at a slow rate: a large FM phase
    deep.carrier = 1e6;
    deep.fmDeviation = 1e5;
    deep.fmRate = 10;
    sim::SignalSettings wide; // 90 % deviation at a fast rate
    wide.carrier = 1e7;
    wide.fmDeviation = 9e6;
    wide.fmRate = 3e5;
    return {{"fm", fm}, {"noisy fm", noisy}, {"bursts", bursts}, {"plain", plain}, {"deep", deep}, {"wide", wide}};
}

// Edge indices in the orders measurements use: runs, repeats, steps back, more distinct
// edges in a row than any memory of recent edges holds, and far jumps.
std::vector<std::int64_t> ReadOrder()
{
    std::vector<std::int64_t> ks;
    for (std::int64_t k = 100; k < 140; ++k) {
        ks.push_back(k);
        ks.push_back(k + 1);
        ks.push_back(k);
    }
    for (int r = 0; r < 4; ++r)
        for (std::int64_t k = 500; k < 507; ++k)
            ks.push_back(k);
    for (std::int64_t k = 0; k < 50; ++k)
        ks.push_back((k % 2 ? 1 : -1) * k * k * 99991 + 7'000'000'000);
    return ks;
}

TEST(EdgeTime, EveryReadIsAFreshReadWithinTheRoundingOfTheDirectSolution)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const sim::InputSignal reused(c.s);
        for (std::int64_t k : ReadOrder()) {
            const double kd = static_cast<double>(k);
            const double t = reused.IdealCrossingTime(k);
            EXPECT_EQ(t, sim::InputSignal(c.s).IdealCrossingTime(k)) << k;
            EXPECT_NEAR(t, DirectPhaseTime(reused, kd), Rounding(c.s, kd)) << k;
            // Level crossings within the cycle, between reads of whole edges.
            EXPECT_EQ(reused.IdealPhaseTime(kd + 0.25), sim::InputSignal(c.s).IdealPhaseTime(kd + 0.25)) << k;
            EXPECT_NEAR(reused.IdealPhaseTime(kd + 0.25), DirectPhaseTime(reused, kd + 0.25), Rounding(c.s, kd + 0.25))
                << k;
            EXPECT_EQ(reused.CrossingTime(k), sim::InputSignal(c.s).CrossingTime(k)) << k;
            EXPECT_EQ(reused.IdealCrossingTime(k), t) << k;
        }
        // Many edges of every phase of the modulation, up to about a day.
        for (std::int64_t n = 0; n < 5000; ++n) {
            const double kd = static_cast<double>(n * n) * 3.2 * c.s.carrier / 4e8 + 0.37 * static_cast<double>(n);
            EXPECT_NEAR(reused.IdealPhaseTime(kd), DirectPhaseTime(reused, kd), Rounding(c.s, kd)) << kd;
        }
    }
}

// The first edge at or after t as the direct solutions settle it: from the estimate of
// the phase, up while the edge is before t, down while the edge before is not.
std::int64_t DirectFirstCrossing(const sim::InputSignal& in, double t)
{
    auto k = static_cast<std::int64_t>(std::ceil(in.Phase(t)));
    while (in.IdealCrossingTime(k) < t)
        ++k;
    while (in.IdealCrossingTime(k - 1) >= t)
        --k;
    return in.NextEdge(k);
}

TEST(EdgeTime, FirstCrossingIsTheOneTheEdgeTimesSettle)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const sim::InputSignal in(c.s);
        for (std::int64_t k : ReadOrder()) {
            const double e = sim::InputSignal(c.s).IdealCrossingTime(k);
            // On the edge, a representable step either side, within the cycle, and at
            // the fractions of the cycle where the estimate rounds either way.
            for (double t : {e, std::nextafter(e, -1e300), std::nextafter(e, 1e300), e + 0.5 / c.s.carrier,
                             e - 1e-7 / c.s.carrier, e + 1e-7 / c.s.carrier, e - 0.999999 / c.s.carrier})
                EXPECT_EQ(in.FirstCrossingAtOrAfter(t), DirectFirstCrossing(sim::InputSignal(c.s), t))
                    << k << " " << t;
        }
    }
}

TEST(EdgeTime, BackToBackReadsSeeTheSignalOfTheirOwnInput)
{
    // Two inputs read in turn: each keeps its own edges.
    sim::SignalSettings a = Cases()[1].s;
    sim::SignalSettings b = a;
    b.carrier = 9.5e6;
    b.seed = 2;
    const sim::InputSignal ina(a), inb(b);
    for (std::int64_t k = 1000; k < 1100; ++k) {
        EXPECT_EQ(ina.CrossingTime(k), sim::InputSignal(a).CrossingTime(k)) << k;
        EXPECT_EQ(inb.CrossingTime(k), sim::InputSignal(b).CrossingTime(k)) << k;
    }
    // A copy carries what its original read and answers the same.
    const sim::InputSignal copy = ina;
    for (std::int64_t k = 1099; k >= 1000; --k)
        EXPECT_EQ(copy.CrossingTime(k), sim::InputSignal(a).CrossingTime(k)) << k;
}

} // namespace
