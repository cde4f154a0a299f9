#pragma once
// One counter family's instrument behaviour on top of the generic SCPI engine: its
// command set, state, limits and measurements. A VirtualCounter owns one.

#include "sim/core/ScpiEngine.h"

#include <cstdint>
#include <string>

namespace sim {

class CounterFamily {
public:
    virtual ~CounterFamily() = default;
    virtual std::string ModelName() const = 0;       // "*IDN?" field 2 and the USB model name
    virtual std::uint16_t UsbModelCode() const = 0;
    // Registers the family's commands and its pending-operation hook; called once.
    virtual void Attach(ScpiEngine& engine) = 0;
    virtual void Advance(double now) = 0;            // let measurements progress to now
    virtual double NextEventTime() const = 0;        // next change; infinity when none
    virtual void SetNonFiniteEvery(long long every) = 0; // fault: every Nth fetched value NaN
    virtual void SetSettleTimes(double input, double timer) = 0;   // InstrumentConfig
};

} // namespace sim
