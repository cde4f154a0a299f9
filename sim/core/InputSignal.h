#pragma once
// The signal model of one input. Its phase in cycles is
//   phi(t) = phase + carrier t + (fmDeviation / (2 pi fmRate)) (1 - cos(2 pi fmRate t)),
// so the instantaneous frequency is carrier + fmDeviation sin(2 pi fmRate t). Rising
// crossings are the times where phi is a whole number k. Every edge is moved by the common
// time deviation of the correlated phase noise (PhaseNoise) and by a Gaussian jitter that
// depends only on (seed, k), so every question about crossing k gets the same answer in any
// order (deterministic). Not thread-safe: the noise paths cache their last reads, and the
// last few ideal crossing times solved and the last crossing times are kept (successive
// measurements share edges).
//
// Bursts: with burstCycles N > 0 the carrier is gated on for cycles [bM, bM + N) of every
// burst b, M = burstPeriod in whole carrier cycles; the edges of the other cycles are
// absent. Edge indices k stay those of the underlying carrier; the edge functions below
// skip absent ones.

#include "sim/core/PhaseNoise.h"
#include "sim/core/SignalSettings.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace sim {

class InputSignal {
public:
    InputSignal() = default;
    explicit InputSignal(const SignalSettings& s);

    const SignalSettings& Settings() const { return s_; }
    bool Present() const { return s_.present && s_.carrier > 0.0; }

    double Phase(double t) const;                 // cycles
    double Frequency(double t) const;             // Hz, instantaneous
    std::int64_t FirstCrossingAtOrAfter(double t) const; // index k of the first present edge
    double CrossingTime(std::int64_t k) const;    // with noise
    double Maximum() const { return s_.offset + s_.amplitude * (1.0 + s_.amDepth); } // V
    double Minimum() const { return s_.offset - s_.amplitude * (1.0 + s_.amDepth); }
    double Amplitude(double t) const; // V peak at t (with AM)
    // The fraction of a cycle after the rising mid crossing at which the wave crosses level
    // (V) with the given slope; NaN when the level is outside the wave. amplitude is the
    // cycle's peak (V); 0 means the unmodulated amplitude.
    double CrossingFraction(double level, bool rising, double amplitude = 0.0) const;
    // The first crossing of level with the slope at or after t; infinity when none. With AM
    // a cycle crosses only when its peak (the envelope at its crest) reaches the level.
    double LevelCrossingAtOrAfter(double t, double level, bool rising) const;
    double HighFraction() const; // duty factor of the wave at its mid level
    // 10 % to 90 % transition time of one edge at t (s).
    double EdgeTime(double t) const;
    // The common time deviation of every edge at t from the correlated noise kinds (s).
    double TimeDeviation(double t) const { return noise_.Silent() ? 0.0 : noise_.TimeDeviation(t); }

    // Edges by index: present ones (bursts), counting and stepping over the absent.
    bool EdgePresent(std::int64_t k) const;
    std::int64_t NextEdge(std::int64_t k) const;                     // first present >= k
    std::int64_t EdgesBetween(std::int64_t k1, std::int64_t k2) const; // present in [k1, k2)
    std::int64_t AdvanceEdges(std::int64_t k, std::int64_t n) const;   // n present edges after k
    // Burst synchronisation: the first present edge at or after t that follows a silence of
    // at least gap seconds since the edge before it; none when no edge ever does.
    std::optional<std::int64_t> SyncedEdgeAtOrAfter(double t, double gap) const;
    // Edges in [k1, k2) that follow such a silence.
    std::int64_t SyncedEdgesBetween(std::int64_t k1, std::int64_t k2, double gap) const;
    // Last present edge of the burst holding edge k (no bursts: none).
    std::optional<std::int64_t> BurstEnd(std::int64_t k) const;

    static double Gaussian(std::uint64_t seed, std::uint64_t index); // N(0, 1)

    double IdealCrossingTime(std::int64_t k) const { return IdealPhaseTime(static_cast<double>(k)); }
    double IdealPhaseTime(double target) const; // time at which the phase reaches target (no noise)

private:
    double SolvePhaseTime(double target) const; // Newton on the FM phase
    double ModulatedLevelCrossingAtOrAfter(double t, double level, bool rising) const;
    bool Bursts() const { return burstPeriodCycles_ > 0; }
    bool EveryEdgeSyncs(double gap) const; // the gap is shorter than one cycle

    SignalSettings s_{};
    double fmPhaseScale_ = 0.0; // fmDeviation / (2 pi fmRate)
    std::int64_t burstPeriodCycles_ = 0; // M; 0: no bursts
    PhaseNoise noise_;
    // The last phase times solved: target -> time, the oldest replaced first.
    struct SolvedTime {
        double target = std::numeric_limits<double>::quiet_NaN(); // none (equals nothing)
        double time = 0.0;
    };
    static constexpr int kSolvedTimes = 4;
    mutable std::array<SolvedTime, kSolvedTimes> solved_{};
    mutable int nextSolved_ = 0;
    // The last crossing times (with noise), as the solved times.
    struct Crossing {
        std::int64_t k = std::numeric_limits<std::int64_t>::min(); // none
        double time = 0.0;
    };
    static constexpr int kCrossings = 2;
    mutable std::array<Crossing, kCrossings> crossings_{};
    mutable int nextCrossing_ = 0;
};

} // namespace sim
