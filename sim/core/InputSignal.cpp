#include "sim/core/InputSignal.h"

#include "sim/core/NoiseHash.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sim {
namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

InputSignal::InputSignal(const SignalSettings& s) : s_(s)
{
    if (s_.fmRate > 0.0)
        fmPhaseScale_ = s_.fmDeviation / (2.0 * std::numbers::pi * s_.fmRate);
    if (s_.burstCycles > 0 && s_.carrier > 0.0) {
        double cycles = std::llround(std::min(s_.burstPeriod * s_.carrier, 9e15));
        burstPeriodCycles_ = std::max<std::int64_t>(s_.burstCycles + 1, static_cast<std::int64_t>(cycles));
    }
    if (s_.flickerPm > 0.0 || s_.whiteFm > 0.0 || s_.randomWalkFm > 0.0)
        noise_ = PhaseNoise(s_.seed, s_.flickerPm, s_.whiteFm, s_.randomWalkFm);
}

double InputSignal::Gaussian(std::uint64_t seed, std::uint64_t index)
{
    return HashGaussian(seed, index);
}

double InputSignal::Phase(double t) const
{
    double p = s_.phase + s_.carrier * t;
    if (fmPhaseScale_ != 0.0)
        p += fmPhaseScale_ * (1.0 - std::cos(2.0 * std::numbers::pi * s_.fmRate * t));
    return p;
}

double InputSignal::Frequency(double t) const
{
    double f = s_.carrier;
    if (s_.fmRate > 0.0)
        f += s_.fmDeviation * std::sin(2.0 * std::numbers::pi * s_.fmRate * t);
    return f;
}

bool InputSignal::EdgePresent(std::int64_t k) const
{
    if (!Bursts())
        return true;
    std::int64_t m = burstPeriodCycles_;
    return k - FloorDiv(k, m) * m < s_.burstCycles;
}

std::int64_t InputSignal::NextEdge(std::int64_t k) const
{
    if (!Bursts())
        return k;
    std::int64_t m = burstPeriodCycles_;
    std::int64_t r = k - FloorDiv(k, m) * m;
    return r < s_.burstCycles ? k : k + (m - r);
}

std::int64_t InputSignal::EdgesBetween(std::int64_t k1, std::int64_t k2) const
{
    if (!Bursts())
        return k2 - k1;
    std::int64_t m = burstPeriodCycles_, n = s_.burstCycles;
    auto before = [&](std::int64_t k) { // present edges in [0, k), negative below 0
        std::int64_t q = FloorDiv(k, m);
        return q * n + std::min(k - q * m, n);
    };
    return before(k2) - before(k1);
}

std::int64_t InputSignal::AdvanceEdges(std::int64_t k, std::int64_t n) const
{
    if (!Bursts())
        return k + n;
    std::int64_t m = burstPeriodCycles_, cycles = s_.burstCycles;
    std::int64_t q = FloorDiv(k, m);
    std::int64_t c = q * cycles + std::min(k - q * m, cycles) + n; // ordinal of the edge
    std::int64_t b = FloorDiv(c, cycles);
    return b * m + (c - b * cycles);
}

std::optional<std::int64_t> InputSignal::BurstEnd(std::int64_t k) const
{
    if (!Bursts())
        return std::nullopt;
    std::int64_t m = burstPeriodCycles_;
    return FloorDiv(k, m) * m + s_.burstCycles - 1;
}

bool InputSignal::EveryEdgeSyncs(double gap) const
{
    return gap <= 1.0 / (s_.carrier + s_.fmDeviation);
}

std::optional<std::int64_t> InputSignal::SyncedEdgeAtOrAfter(double t, double gap) const
{
    std::int64_t k = FirstCrossingAtOrAfter(t);
    if (EveryEdgeSyncs(gap))
        return k;
    if (!Bursts())
        return std::nullopt;
    std::int64_t m = burstPeriodCycles_;
    std::int64_t silence = m - s_.burstCycles + 1; // cycles from a burst's last edge to the next start
    if (gap > static_cast<double>(silence) / (s_.carrier - s_.fmDeviation))
        return std::nullopt;
    std::int64_t start = FloorDiv(k, m) * m;
    if (start < k)
        start += m;
    for (int i = 0; i < 1000; ++i, start += m) // FM changes the silence from burst to burst
        if (IdealCrossingTime(start) - IdealCrossingTime(start - silence) >= gap)
            return start;
    return std::nullopt;
}

std::int64_t InputSignal::SyncedEdgesBetween(std::int64_t k1, std::int64_t k2, double gap) const
{
    if (EveryEdgeSyncs(gap) || !Bursts())
        return EdgesBetween(k1, k2);
    std::int64_t m = burstPeriodCycles_;
    return FloorDiv(k2 - 1, m) - FloorDiv(k1 - 1, m); // burst starts in [k1, k2)
}

std::int64_t InputSignal::FirstCrossingAtOrAfter(double t) const
{
    const double p = Phase(t);
    std::int64_t k = static_cast<std::int64_t>(std::ceil(p));
    // Rounding in Phase may put the estimate one off; settle on the ideal times. Where p
    // lies farther from both whole cycles than rounding and the solver's tolerance can
    // move it, the ideal times would only confirm k: they are not solved for that.
    const double margin = 1e-6 + 1e-12 * (std::fabs(p) + std::fabs(fmPhaseScale_ * 2.0 * std::numbers::pi * s_.fmRate * t));
    const double kd = static_cast<double>(k);
    if (kd - p <= margin)
        while (IdealCrossingTime(k) < t)
            ++k;
    if (k != static_cast<std::int64_t>(kd) || p - (kd - 1.0) <= margin)
        while (IdealCrossingTime(k - 1) >= t)
            --k;
    return NextEdge(k);
}

double InputSignal::Amplitude(double t) const
{
    double a = s_.amplitude;
    if (s_.amDepth > 0.0 && s_.amRate > 0.0)
        a *= 1.0 + s_.amDepth * std::sin(2.0 * std::numbers::pi * s_.amRate * t);
    return a;
}

double InputSignal::HighFraction() const
{
    return s_.waveform == 2 ? s_.duty : 0.5;
}

double InputSignal::CrossingFraction(double level, bool rising, double amplitude) const
{
    double a = amplitude > 0.0 ? amplitude : s_.amplitude;
    double x = level - s_.offset;
    if (!(std::fabs(x) < a))
        return std::numeric_limits<double>::quiet_NaN();
    if (s_.waveform == 0) {
        double f = std::asin(x / a) / (2.0 * std::numbers::pi); // -0.25..0.25
        return rising ? (f < 0 ? f + 1.0 : f) : 0.5 - f;
    }
    return rising ? 0.0 : HighFraction();
}

double InputSignal::LevelCrossingAtOrAfter(double t, double level, bool rising) const
{
    if (s_.amDepth > 0.0 && s_.amRate > 0.0)
        return ModulatedLevelCrossingAtOrAfter(t, level, rising);
    double frac = CrossingFraction(level, rising);
    if (std::isnan(frac))
        return std::numeric_limits<double>::infinity();
    auto k = static_cast<std::int64_t>(std::floor(Phase(t) - frac) - 1.0);
    const std::int64_t jitterSeed = rising ? 0 : 1;
    double ct = 0.0;
    for (int i = 0; i < 4; ++i, ++k) {
        k = NextEdge(k); // the cycles of present edges
        double ideal = IdealPhaseTime(static_cast<double>(k) + frac);
        ct = ideal + TimeDeviation(ideal);
        if (s_.jitter > 0.0)
            ct += s_.jitter * Gaussian(s_.seed ^ 0x5bd1e995u, static_cast<std::uint64_t>(2 * k + jitterSeed));
        if (ct >= t)
            return ct;
    }
    return ct;
}

double InputSignal::ModulatedLevelCrossingAtOrAfter(double t, double level, bool rising) const
{
    if (!(level < Maximum() && level > Minimum()))
        return std::numeric_limits<double>::infinity();
    const std::int64_t jitterSeed = rising ? 0 : 1;
    // Within one AM period some cycle reaches every level inside the wave.
    const double cyclesPerPeriod = std::min(s_.carrier / s_.amRate, 1e7);
    const auto limit = static_cast<std::int64_t>(2.0 * cyclesPerPeriod) + 8;
    auto k = static_cast<std::int64_t>(std::floor(Phase(t)) - 1.0);
    for (std::int64_t i = 0; i < limit; ++i, ++k) {
        k = NextEdge(k);
        double frac = CrossingFraction(level, rising, Amplitude(IdealPhaseTime(static_cast<double>(k) + 0.25)));
        if (std::isnan(frac))
            continue;
        double ideal = IdealPhaseTime(static_cast<double>(k) + frac);
        double ct = ideal + TimeDeviation(ideal);
        if (s_.jitter > 0.0)
            ct += s_.jitter * Gaussian(s_.seed ^ 0x5bd1e995u, static_cast<std::uint64_t>(2 * k + jitterSeed));
        if (ct >= t)
            return ct;
    }
    return std::numeric_limits<double>::infinity();
}

double InputSignal::EdgeTime(double t) const
{
    if (s_.waveform != 0)
        return 1e-9; // the edges of the square and pulse shapes
    return std::asin(0.8) / (std::numbers::pi * Frequency(t));
}

double InputSignal::IdealPhaseTime(double target) const
{
    if (fmPhaseScale_ == 0.0)
        return (target - s_.phase) / s_.carrier;
    for (const SolvedTime& e : solved_)
        if (e.target == target)
            return e.time;
    const double t = SolvePhaseTime(target);
    solved_[static_cast<size_t>(nextSolved_)] = SolvedTime{target, t};
    nextSolved_ = (nextSolved_ + 1) % kSolvedTimes;
    return t;
}

double InputSignal::SolvePhaseTime(double target) const
{
    // Phase(t) and Frequency(t) from one sine and cosine of the same angle.
    const double w = 2.0 * std::numbers::pi * s_.fmRate;
    // The phase rises, and the FM adds 0 to 2 fmPhaseScale_ cycles: the time lies in
    // [lo, hi]. A Newton step that leaves the interval halves it instead (deep FM).
    double hi = (target - s_.phase) / s_.carrier;
    double lo = (target - s_.phase - 2.0 * fmPhaseScale_) / s_.carrier;
    // The error after a step of dt is at most fmDeviation w dt^2 / 2 (cycles); once that
    // is far below the rounding of target, a further step would only move t by rounding.
    const double curvature = 0.5 * std::fabs(s_.fmDeviation) * w;
    const double negligible = 1e-17 * std::fabs(target);
    double t = hi;
    for (int i = 0; i < 64; ++i) {
        const double a = w * t;
        const double c = std::cos(a), sn = std::sin(a);
        double err = s_.phase + s_.carrier * t + fmPhaseScale_ * (1.0 - c) - target;
        const double dt = err / (s_.carrier + s_.fmDeviation * sn);
        if (std::fabs(err) < 1e-9)
            return t - dt;
        (err > 0.0 ? hi : lo) = t;
        if (!(t - dt >= lo && t - dt <= hi)) {
            t = 0.5 * (lo + hi);
            continue;
        }
        t -= dt;
        if (curvature * dt * dt < negligible)
            break;
    }
    return t;
}

double InputSignal::CrossingTime(std::int64_t k) const
{
    for (const Crossing& e : crossings_)
        if (e.k == k)
            return e.time;
    double t = IdealCrossingTime(k);
    double x = TimeDeviation(t);
    if (s_.jitter > 0.0)
        x += s_.jitter * Gaussian(s_.seed, static_cast<std::uint64_t>(k));
    crossings_[static_cast<size_t>(nextCrossing_)] = Crossing{k, t + x};
    nextCrossing_ = (nextCrossing_ + 1) % kCrossings;
    return t + x;
}

} // namespace sim
