#pragma once
// The trigger system of a counter after ":INIT": armCount arming cycles of trigCount
// measurements each, measured from the input signals as simulated time passes. A sample
// is complete at the end of its measurement; Advance(now) measures every sample that is
// complete by then. Without a signal that triggers, the acquisition never progresses
// (it runs until aborted), as a counter waiting for input does.
//
// Functions are the indices of the counter's function table (0 frequency ... 29 single
// time stamp). Time stamps (TSTA) are crossings of the trigger level in groups of four:
// an edge of the trigger slope (carrying the count of such crossings since the start), the
// opposite edge (count 0), an edge of the trigger slope a few crossings later, the opposite.
// Totalize (TOT) reports the counts of both inputs over each arming period.
//
// Burst functions synchronise on an edge that follows a silence of at least the hold-off
// (the burst sync period): the burst frequency counts within that burst (over the burst
// aperture, at most to the burst's last edge), PRF counts burst starts over the aperture.
// Hold-off by events holds the stop of a two-channel measurement until the n-th rising edge
// of its input (B) after the start. A stop-arming input ends each counting measurement and
// each totalize gate at its first edge of the stop slope after the start.
// Arming: each arming cycle starts at the arming edge (or at once without an arming input),
// followed by the arm delay: a time, or n events, the n-th rising edge (mid level) of the
// delay input (B) after the arming edge; the cycle's first measurement starts after that
// edge. An arming edge or a delay event that never comes holds the cycle: the acquisition
// never progresses (the time-out below does not apply, as it counts from a start).
// With a measurement time-out, a measurement that has not completed (or never would)
// within the time-out from its start completes then with the value NaN.

#include "sim/core/InputSignal.h"

#include <cstdint>
#include <deque>
#include <limits>

namespace sim {

struct Trigger {
    const InputSignal* signal = nullptr; // must outlive the acquisition
    double level = 0.0;                  // V
    bool rising = true;
    bool triggers = true;                // false: level outside the signal, nothing counts
};

struct AcquisitionSetup {
    int function = 0;
    Trigger primary;   // channel 1 of the function
    Trigger secondary; // channel 2 (two-channel functions; the stop of a time interval)
    double aperture = 1e-4;  // s
    double pacing = 0.0;     // s between measurement starts; 0 = back to back
    double deadTime = 0.0;   // s after each measurement; 0 = shared crossings
    double holdOff = 0.0;    // s after the start before the stop can trigger
    double armDelay = 0.0;   // s after the arming edge (when armDelayEvents is 0)
    double gate = 0.0;       // totalize: s per arming period
    long long armCount = 1;
    long long trigCount = 1;
    const InputSignal* armInput = nullptr; // nullptr: armed immediately
    bool armRising = true;
    long long armDelayEvents = 0;               // > 0: the arm delay by events instead of armDelay
    const InputSignal* armDelayInput = nullptr; // whose rising edges are the events; nullptr: none come
    long long holdOffEvents = 0;               // 0: hold-off by time only
    const InputSignal* holdOffInput = nullptr; // whose rising edges are the events
    const InputSignal* stopInput = nullptr;    // nullptr: the aperture (or gate) ends it
    bool stopRising = true;
    double timeout = 0.0; // s; a measurement not complete by then ends without a value (NaN); 0 = none
};

struct MeasuredSample {
    double value;
    double stamp;  // s on the counter's time base: the start of the measurement
    double value2; // totalize: the count of the second input
};

struct RunningStatistics {
    long long count = 0;
    double mean = 0.0;
    double m2 = 0.0;
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    double sumSquaredSteps = 0.0; // sum of (y[i+1] - y[i])^2
    double last = 0.0;
    void Add(double v);
    double StandardDeviation() const;
    double AllanDeviation() const;
};

class Acquisition {
public:
    void Start(const AcquisitionSetup& setup, double now);
    void Abort() { running_ = false; }
    void Advance(double now);
    bool Running() const { return running_; }
    // Simulated time at which the next sample completes; infinity when none will.
    double NextEventTime() const;

    long long Measured() const { return measured_; }
    long long Total() const { return total_; }
    std::deque<MeasuredSample>& Samples() { return samples_; } // measured, not yet fetched
    bool HasLast() const { return hasLast_; }
    double LastValue() const { return lastValue_; }
    const RunningStatistics& Statistics() const { return stats_; }

private:
    bool ComputeNext(); // fills next_; false when the signal cannot produce one
    bool Measure(double start);
    bool MeasureCounting(double start);
    bool MeasureTimeStamp(double start);
    bool MeasureBurst(double start);
    double ArmTime(double after) const; // infinity when the arming never completes
    double AfterArmEvents(double armed) const;
    double StopArmTime(double after) const; // infinity when the stop edge never comes

    AcquisitionSetup setup_{};
    bool running_ = false;
    long long total_ = 0;
    long long measured_ = 0;
    double cycleStart_ = 0.0; // arm time of the current cycle
    double nextStart_ = 0.0;  // earliest start of the next measurement
    bool haveLastEnd_ = false;
    std::int64_t lastEndCrossing_ = 0;
    std::int64_t firstCrossing_ = 0; // TSTA / TIE reference
    bool haveFirst_ = false;
    long long crossings_ = 0; // TSTA: crossings of the trigger level since the start
    double lastStamp_ = 0.0;  // TSTA: the last edge of the trigger slope
    bool nextValid_ = false;
    MeasuredSample next_{};
    double nextReady_ = 0.0;
    double nextEnd_ = 0.0;
    std::int64_t nextEndCrossing_ = 0;
    std::deque<MeasuredSample> samples_;
    bool hasLast_ = false;
    double lastValue_ = 0.0;
    RunningStatistics stats_;
};

} // namespace sim
