// Edge times of the signal model as measurements read them (the same edges again, in
// runs, back and forth): every read equals the direct solution of the edge, bit for bit,
// whatever was read before.

#include "sim/core/InputSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Newton on Phase(t) = target from t = target / carrier, as the model defines the time.
double DirectPhaseTime(const sim::InputSignal& in, double target)
{
    const sim::SignalSettings& s = in.Settings();
    double t = (target - s.phase) / s.carrier;
    if (s.fmDeviation == 0.0 || s.fmRate == 0.0)
        return t;
    for (int i = 0; i < 8; ++i) {
        double err = in.Phase(t) - target;
        t -= err / in.Frequency(t);
        if (std::fabs(err) < 1e-9)
            break;
    }
    return t;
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
    return {{"fm", fm}, {"noisy fm", noisy}, {"bursts", bursts}, {"plain", plain}};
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

TEST(EdgeTime, EveryReadEqualsTheDirectSolution)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const sim::InputSignal reused(c.s);
        for (std::int64_t k : ReadOrder()) {
            const double kd = static_cast<double>(k);
            EXPECT_EQ(reused.IdealCrossingTime(k), DirectPhaseTime(reused, kd)) << k;
            // Level crossings within the cycle, between reads of whole edges.
            EXPECT_EQ(reused.IdealPhaseTime(kd + 0.25), DirectPhaseTime(reused, kd + 0.25)) << k;
            EXPECT_EQ(reused.CrossingTime(k), sim::InputSignal(c.s).CrossingTime(k)) << k;
            EXPECT_EQ(reused.IdealCrossingTime(k), DirectPhaseTime(reused, kd)) << k;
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
