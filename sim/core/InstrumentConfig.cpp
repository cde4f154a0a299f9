#include "sim/core/InstrumentConfig.h"

namespace sim {

SignalSettings InstrumentConfig::SyncPulse(double rate, std::uint64_t seed)
{
    SignalSettings s;
    s.carrier = rate;
    s.amplitude = 0.5;
    s.waveform = 2;
    s.duty = 0.1;
    s.seed = seed;
    return s;
}

InstrumentConfig InstrumentConfig::Default()
{
    InstrumentConfig c;
    SignalSettings& a = c.inputs[0];
    a.carrier = 10e6;
    a.amplitude = 0.5;
    a.fmDeviation = 1e3;
    a.fmRate = 1e3;
    a.jitter = 20e-12;
    a.seed = 1;
    c.inputs[1] = SyncPulse(a.ModulationRate(), 2);
    c.inputs[2].present = false;
    c.inputs[3] = SyncPulse(a.ModulationRate(), 4);
    return c;
}

} // namespace sim
