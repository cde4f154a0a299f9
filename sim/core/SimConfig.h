#pragma once
// The virtual instruments to create, read from the environment variable MODUSCAN_SIM:
//
//   MODUSCAN_SIM = entry { ";" entry }
//   entry        = "accel=" factor                 simulated seconds per real second (> 0)
//                | bus ":" family { "," setting }  one instrument
//   bus          = "usb" | "gpib"
//   family       = "rt10" | "rt11" | "rt15" | "rt20" | "rt21"   (those FamilyCatalog knows)
//   setting      = "address=" 1..30                GPIB primary address (gpib only)
//                | "model=" name                   "*IDN?" model name of the family ("MX421")
//                | "maker=" text                   "*IDN?" manufacturer field
//                | "fault=" ("noreply"|"garbage"|"blockcount"|"shortblock"|"truncate")   (repeatable)
//                | "faultfrom=" N                  the faults but noreply hit only the binary
//                                                  replies ('#' first), from the Nth on
//                | "nonfinite=" N                  every Nth fetched value is NaN
//                | "disconnect=" N                 silent after N transfers (writes and reads)
//                | "clock=" seconds                time-stamp counter reading at start (wrap tests)
//                | "settle=" seconds               settling of an input setting: level, attenuation,
//                                                  coupling, impedance, filter, hysteresis (5e-4)
//                | "timersettle=" seconds          settling of arm delay, hold-off time, start delay (2e-5)
//                | "tally=" path                   a file rewritten with "<samples> <transfers>": the
//                                                  finite samples delivered in whole, undamaged binary
//                                                  fetch replies, and the transfers (as disconnect counts)
//                | "serial=" digits | "fw=" text | "option=" ("none"|"c"|"27ghz"|"40ghz"|"46ghz"|"60ghz")
//                | input "=off" | input "." key "=" number
//   input        = "a" | "b" | "c" | "e"
//   key          = "freq" (Hz) | "amp" (V peak) | "offset" (V) | "fmdev" (Hz) | "fmrate" (Hz)
//                | "jitter" (s rms) | "phase" (cycles) | "seed" (integer) | "wave" (sine|square|pulse)
//                | "duty" (0..1) | "amdepth" (0..1) | "amrate" (Hz)
//                | "fpm" | "wfm" | "rwfm"   flicker phase, white frequency, random-walk frequency
//                                          noise, each as its Allan deviation at 1 s (0..1e-3)
//                | "burst" (carrier cycles per burst, 0 or 2..1e12) | "burstperiod" (s)
//
// Words are case-insensitive (model names are exact); blanks around items are ignored. Each
// instrument starts from the default signals (InstrumentConfig::Default); naming a key of an
// unconnected input connects it. The sync pulses on B and E take the modulation rate of A
// (SignalSettings::ModulationRate, when A is modulated) unless their own freq is given. GPIB instruments sit on board 0, one per address: a given
// address must be unique, the others take the lowest free addresses in order. Serials not
// given are numbered by position (family digits, then 0001 + position). Unset or empty: one
// default RT-21 on USB, acceleration 1.
// Example: "usb:rt21,serial=210007,a.freq=5e6,a.fmdev=200,a.fmrate=50,b=off;gpib:rt20,address=5;accel=100"

#include "sim/core/InstrumentConfig.h"

#include <string>
#include <vector>

namespace sim {

struct SimConfig {
    std::vector<InstrumentConfig> instruments;
    double acceleration = 1.0;

    static SimConfig Default();
    // False with a message naming the bad item; out is left unchanged then.
    static bool Parse(const std::string& text, SimConfig& out, std::string& error);
    // MODUSCAN_SIM parsed; bad text: a message on stderr and the default.
    static SimConfig FromEnvironment();
};

} // namespace sim
