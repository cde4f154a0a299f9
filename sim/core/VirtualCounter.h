#pragma once
// A complete virtual instrument: the SCPI engine, the family behind it and the signals on
// its inputs, driven in simulated seconds. The bus stand-ins call Write for every message,
// Update before they look at the state, Read for replies and SerialPoll for the status
// byte. Not thread-safe: the stand-in serialises calls.
//
// The counter keeps its own time from its first Write or Update (its power-on): the
// stand-ins' clock runs for the whole process, and a double resolves picoseconds only
// while the times it holds stay small.

#include "sim/core/CounterFamily.h"
#include "sim/core/InputSignal.h"
#include "sim/core/InstrumentConfig.h"
#include "sim/core/ScpiEngine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sim {

class VirtualCounter {
public:
    // Throws std::invalid_argument for an unknown family.
    explicit VirtualCounter(const InstrumentConfig& config);

    const InstrumentConfig& Config() const { return config_; }
    const CounterFamily& Family() const { return *family_; }

    // Faults of the configuration apply here: a disconnected counter ignores writes and
    // has no output; with "no reply" replies are dropped; "garbage", the block counts and
    // "truncate" change the bytes read (of every reply, or with "fault from" of the
    // binary ones from the Nth on).
    void Write(std::string_view message, double now);
    void Update(double now);
    bool HasOutput();
    size_t Read(char* buffer, size_t max, bool& end);
    bool Disconnected() const;
    // Finite samples of the binary fetch replies read whole and undamaged (the tally).
    long long SamplesDelivered() const { return samplesDelivered_; }
    std::uint8_t SerialPoll() { return engine_.Status().SerialPoll(); }
    // On the caller's clock.
    double NextEventTime() const;

    ScpiEngine& Engine() { return engine_; }
    const ScpiEngine& Engine() const { return engine_; }

private:
    double Local(double now); // the caller's time on the counter's own clock
    void WriteTally() const;    // SamplesDelivered and the transfers, when a tally file is set

    InstrumentConfig config_;
    bool poweredOn_ = false;
    double epoch_ = 0.0; // caller's time of the power-on
    std::array<InputSignal, 4> signals_;
    ScpiEngine engine_;
    std::unique_ptr<CounterFamily> family_;
    long long transfers_ = 0;
    bool atMessageStart_ = true;
    long long binaryReplies_ = 0; // replies read that start with '#'
    bool faulty_ = false;         // the reply being read gets the reply faults
    bool binaryReply_ = false;    // the reply being read starts with '#'
    long long samplesDelivered_ = 0;
};

} // namespace sim
