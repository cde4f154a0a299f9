#pragma once
// Allan deviation and modified Allan deviation of the rate between group reference
// points (t_g, c_g), g = 0 .. G-1, at tau = m tau0 with tau0 = (t_(G-1) - t_0) / (G - 1).
//
// ADEV(m): the non-overlapping Allan deviation: the rates
// r_k = (c_(k+m) - c_k) / (t_(k+m) - t_k) for k = 0, m, 2m, ... below G - m,
// sigma^2 = sum (r_i - r_(i-1))^2 / (2 (L - 1)); its mean rate is the mean of those L
// rates.
// MADEV(m): the modified Allan deviation (IEEE 1139) of the G - 1 rates between
// consecutive reference points, y_k: with the phase x_0 = 0, x_(k+1) = x_k + y_k,
// sigma^2 = sum_j (sum_(i=j..j+m-1) (x_(i+2m) - 2 x_(i+m) + x_i))^2 / (2 m^4 (N - 3m + 1))
// over the N = G phase points; its mean rate is the mean of the y_k.
// Both deviations are of the rate itself (not divided by the mean).
//
// The estimator is immutable once built: any number of threads may evaluate it at once.

#include <cstddef>
#include <functional>
#include <vector>

#include "analysis/StopTest.h"
#include "analysis/TimestampEvents.h"

class StabilityEstimator {
public:
    struct Result {
        double sigma = 0;
        double meanRate = 0;
        bool valid = false;   // false: too few points for this m, or stopped
    };
    // Told the number of m values finished so far (rising, on the calling thread).
    using Progress = std::function<void(std::size_t done)>;

    explicit StabilityEstimator(std::vector<GroupPoint> points);

    std::size_t Groups() const { return points_.size(); }
    double Tau0() const;
    // The m the functions run to: floor(G / 10) for ADEV, floor(sqrt(G / 2)) for MADEV.
    std::size_t AdevMaxM() const { return Groups() / 10; }
    std::size_t MadevMaxM() const;

    Result Adev(std::size_t m) const;
    // stop is asked every few thousand terms; a stopped result is invalid.
    Result Madev(std::size_t m, const StopTest& stop = {}) const;

    // ADEV or MADEV for m = 1 .. maxM into results[m - 1], the m values spread over
    // `threads` worker threads (0: one per hardware thread). Each result equals the one
    // Adev(m) / Madev(m) gives. stop and progress run on the calling thread only, which
    // asks stop at least every 20 ms while it waits; once stop answers true the workers
    // end within a few thousand terms. Returns false when stopped (results then partly
    // invalid).
    bool Deviations(bool modified, std::size_t maxM, std::vector<Result>& results,
                    const StopTest& stop = {}, const Progress& progress = {}, unsigned threads = 0) const;

private:
    void PreparePhase();
    template <class Cancel>
    Result MadevUntil(std::size_t m, const Cancel& cancelled) const;

    std::vector<GroupPoint> points_;
    std::vector<double> phase_;   // of the rates minus their mean
    double meanRate_ = 0;
};
