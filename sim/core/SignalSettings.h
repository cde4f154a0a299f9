#pragma once
// What is connected to one input of the virtual counter: a carrier of some wave shape with
// sine frequency and amplitude modulation, phase noise of the standard kinds (white phase
// as the time jitter of each crossing; flicker phase, white and random-walk frequency as a
// common time deviation of all edges), optionally gated into bursts, or nothing.

#include <cstdint>

namespace sim {

struct SignalSettings {
    bool present = true;
    double carrier = 10e6;     // Hz
    double amplitude = 0.5;    // V, peak
    double offset = 0.0;       // V
    double fmDeviation = 0.0;  // Hz, peak
    double fmRate = 0.0;       // Hz
    double jitter = 0.0;       // s rms, white phase noise on every crossing
    double phase = 0.0;        // cycles at t = 0
    int waveform = 0;          // 0 sine, 1 square, 2 pulse (rectangular with duty)
    double duty = 0.5;         // pulse: high fraction of the cycle (square: 0.5)
    double amDepth = 0.0;      // 0..1, amplitude modulation index
    double amRate = 0.0;       // Hz
    double flickerPm = 0.0;    // Allan deviation at 1 s of the flicker phase noise
    double whiteFm = 0.0;      // Allan deviation at 1 s of the white frequency noise
    double randomWalkFm = 0.0; // Allan deviation at 1 s of the random-walk frequency noise
    long long burstCycles = 0; // carrier cycles per burst; 0: continuous carrier
    double burstPeriod = 0.0;  // s from burst to burst (whole carrier cycles)
    std::uint64_t seed = 1;

    // The rate of the modulation: of the FM when there is FM, else of the AM; 0 when unmodulated.
    double ModulationRate() const
    {
        if (fmDeviation > 0.0 && fmRate > 0.0)
            return fmRate;
        return amDepth > 0.0 && amRate > 0.0 ? amRate : 0.0;
    }
};

} // namespace sim
