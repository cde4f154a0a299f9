// The virtual counter's noise kinds: each deviation falls or rises with the slope of its
// kind, and the noise identification names the kind.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "NoiseSignals.h"
#include "stability/StabilityAnalysis.h"

using namespace stability;
using testnoise::Kind;

namespace {

struct Expected {
    Kind kind;
    int alpha;
    double adevSlope;      // of log sigma over log tau
    double mdevSlope;
    std::size_t largestM;  // identified up to this m
};

// Flicker PM only near the sampling rate: decimated further, the octaves above the new
// Nyquist frequency fold into white PM (the virtual counter's flicker reaches 2^-20 s).
const Expected kKinds[] = {
    {Kind::WhitePm, 2, -1.0, -1.5, 64},  {Kind::FlickerPm, 1, -1.0, -1.0, 2}, {Kind::WhiteFm, 0, -0.5, -0.5, 64},
    {Kind::FlickerFm, -1, 0.0, 0.0, 64}, {Kind::RandomWalkFm, -2, 0.5, 0.5, 64},
};

double Slope(const StabilityCurve& c, std::size_t m1, std::size_t m2)
{
    std::map<std::size_t, double> at;
    for (const auto& p : c.points)
        at[p.m] = p.deviation;
    return std::log(at.at(m2) / at.at(m1)) / std::log(double(m2) / double(m1));
}

class NoiseSlopes : public ::testing::TestWithParam<Expected> {};

} // namespace

TEST_P(NoiseSlopes, SlopeAndNoiseTypeOfEachKind)
{
    const Expected e = GetParam();
    const auto x = testnoise::CounterPhase(e.kind, 1 << 15, 21);
    StabilityOptions o;
    o.spacing = TauSpacing::Octave;
    const auto curves = ComputeStability(PhaseData::FromPhase(x, testnoise::Tau0(e.kind)),
                                         {DeviationKind::Oadev, DeviationKind::Mdev, DeviationKind::Ohdev}, o);
    EXPECT_NEAR(Slope(curves[0], 2, 64), e.adevSlope, 0.15);
    EXPECT_NEAR(Slope(curves[1], 2, 64), e.mdevSlope, 0.15);
    EXPECT_NEAR(Slope(curves[2], 2, 64), e.adevSlope, 0.15);
    for (const auto& curve : curves)
        for (const auto& p : curve.points) {
            if (p.m > e.largestM)
                break;
            SCOPED_TRACE(std::string(DeviationKey(curve.kind)) + " m=" + std::to_string(p.m));
            ASSERT_TRUE(p.noise);
            EXPECT_EQ(p.noise->alpha, e.alpha);
            EXPECT_EQ(p.noise->method, NoiseMethod::Lag1);
            EXPECT_TRUE(p.lower < p.deviation && p.deviation < p.upper);
        }
}

INSTANTIATE_TEST_SUITE_P(CounterNoise, NoiseSlopes, ::testing::ValuesIn(kKinds), [](const auto& info) {
    std::string name = testnoise::Name(info.param.kind);
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

TEST(NoiseIdentification, FewPointsFallBackToTheB1Ratio)
{
    // At m = 1200 of 2^15 points the decimated phase has 28 points: the B1 ratio decides.
    // It is loose at so few points, so most of twelve records must come out right. (The
    // flicker kinds are mostly told from their white neighbours only with more points.)
    for (const Expected& e : kKinds) {
        if (e.kind == Kind::FlickerPm || e.kind == Kind::FlickerFm)
            continue;
        int right = 0;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            const auto x = testnoise::CounterPhase(e.kind, 1 << 15, seed);
            const auto id = IdentifyNoise(PhaseData::FromPhase(x, testnoise::Tau0(e.kind)), 1200, NoiseFamily::Allan);
            ASSERT_TRUE(id);
            EXPECT_EQ(id->method, NoiseMethod::B1);
            right += id->alpha == e.alpha;
        }
        EXPECT_GE(right, 8) << testnoise::Name(e.kind);
    }
}

TEST(NoiseIdentification, AFrequencyOffsetLeavesWhitePmWhite)
{
    // The nominal rate of a short record is known only to its endpoints' jitter, so its
    // phase carries a ramp; with a drift on top it must still read as white PM at every m.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        auto x = testnoise::CounterPhase(Kind::WhitePm, 1000, seed);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] += 2e-12 * double(i) + 1e-15 * double(i) * double(i);
        const PhaseData data = PhaseData::FromPhase(x, 1.0);
        for (std::size_t m : {1, 2, 4, 8}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " m=" + std::to_string(m));
            const auto id = IdentifyNoise(data, m, NoiseFamily::Allan);
            ASSERT_TRUE(id);
            EXPECT_EQ(id->alpha, 2);
        }
    }
}

TEST(NoiseLevels, CounterNoiseAtOneSecond)
{
    // The levels the virtual counter is set by: ADEV(1 s) of the FM kinds, sqrt(3) jitter
    // for white PM.
    StabilityOptions o;
    o.intervals = false;
    auto adev1 = [&](Kind kind) {
        const auto curves = ComputeStability(PhaseData::FromPhase(testnoise::CounterPhase(kind, 1 << 14, 2), 1.0),
                                             {DeviationKind::Oadev}, o);
        return curves[0].points[0].deviation;
    };
    EXPECT_NEAR(adev1(Kind::WhitePm) / (std::sqrt(3.0) * 1e-9), 1.0, 0.05);
    EXPECT_NEAR(adev1(Kind::WhiteFm) / 1e-9, 1.0, 0.05);
    EXPECT_NEAR(adev1(Kind::RandomWalkFm) / 1e-9, 1.0, 0.3);
}

TEST(NoiseIdentification, ASlowModulationIsTheReddestKindOfEachFamily)
{
    // A slow sine of the phase looks redder than random-walk FM at taus far below its
    // period: each family names its reddest kind, whose bounds are defined.
    std::vector<double> x(1 << 14);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = 1e-6 * std::sin(2 * M_PI * double(i) / 65536.0);
    StabilityOptions o;
    o.spacing = TauSpacing::Octave;
    const auto curves = ComputeStability(PhaseData::FromPhase(x, 1.0), {DeviationKind::Oadev, DeviationKind::Ohdev}, o);
    const int reddest[] = {-2, -4};
    for (std::size_t c = 0; c < 2; ++c)
        for (const auto& p : curves[c].points) {
            if (p.m > 64)
                break;
            SCOPED_TRACE(std::string(DeviationKey(curves[c].kind)) + " m=" + std::to_string(p.m));
            ASSERT_TRUE(p.noise);
            EXPECT_GE(p.noise->alpha, reddest[c]);
            EXPECT_TRUE(p.lower < p.deviation && p.deviation < p.upper);
        }
}
