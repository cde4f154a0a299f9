#pragma once
// One configured virtual instrument: bus (and GPIB address), family, identity and the
// signals on its inputs.

#include "sim/core/CounterIdentity.h"
#include "sim/core/SignalSettings.h"

#include <array>
#include <string>

namespace sim {

// Faults to inject, for tests of the program's error handling.
struct FaultSettings {
    bool noReply = false;          // queries are answered by nothing (the reader times out)
    bool garbage = false;          // every reply byte but the final LF is replaced by junk
    bool wrongBlockCount = false;  // definite-length blocks announce a byte count off by one
    bool shortBlockCount = false;  // definite-length blocks announce one byte fewer than they carry
    bool truncate = false;         // replies lose the byte before their final LF
    long long faultFrom = 0;       // the faults above but "no reply" hit only the binary
                                   // replies (those starting with '#'), from the Nth on (0: every reply)
    long long nonFiniteEvery = 0;  // every Nth fetched value is NaN (0: never)
    long long disconnectAfter = 0; // the instrument goes silent after N transfers (0: never)
};

struct InstrumentConfig {
    std::string bus = "usb";     // "usb" or "gpib"
    int address = 0;             // GPIB primary address 1..30; 0 on USB
    std::string family = "rt21"; // "rt10", "rt11", "rt15", "rt20", "rt21"
    std::string model;           // the "*IDN?" model name; empty: the family's own name
    CounterIdentity identity;
    std::array<SignalSettings, 4> inputs; // A, B, C, E
    FaultSettings faults;
    // A file that always holds the counter's SamplesDelivered and its transfers so far,
    // "<samples> <transfers>" (empty: none).
    std::string tallyPath;
    // Simulated seconds an input setting (trigger level, attenuation, coupling, impedance,
    // filter, hysteresis) takes to settle after its command, and a timer setting (arm delay,
    // hold-off time, start delay); a measurement started meanwhile still sees the settings
    // of before, and *OPC?, *OPC and *WAI wait for the end.
    double settleTime = kDefaultSettleTime;
    double timerSettleTime = kDefaultTimerSettleTime;
    static constexpr double kDefaultSettleTime = 5e-4;
    static constexpr double kDefaultTimerSettleTime = 2e-5;

    // One RT-21 on USB on a bench for modulation-domain work: input A a 10 MHz carrier with
    // 1 kHz sine FM of 1 kHz deviation and 20 ps white phase noise; the arming inputs B and E
    // the generator's modulation sync (SyncPulse at 1 kHz); C unconnected.
    static InstrumentConfig Default();
    // A modulation sync output: a clean pulse of 10 % duty and 1 V peak to peak at rate,
    // its rising edges at the zero phase of the modulation (t = 0, 1 / rate, ...).
    static SignalSettings SyncPulse(double rate, std::uint64_t seed);
};

} // namespace sim
