#pragma once
// A counter family's instrument: the settings commands the program sends with their
// limits and read-back (FamilyLimits says which groups the family has), the trigger system
// (":INIT", ":ABORT", arming and trigger counts, pacing), and the fetch formats (ASCII;
// "#18" items with the family's time stamps; packed definite-length blocks of {value,
// picosecond time stamp} or {total A, total B} records).
//
// Every function of the table is measured from the signals (Acquisition); hold-off (by
// time), start arming with its delay, the stop-arming timer (totalize gate) and pacing
// shape the measurements. Hold-off by events, the reference oscillator, filters and the
// smart settings are kept and read back without changing the values.

#include "sim/core/Acquisition.h"
#include "sim/core/CounterFamily.h"
#include "sim/core/CounterIdentity.h"
#include "sim/core/InputSignal.h"
#include "sim/core/FamilyLimits.h"
#include "sim/core/CounterState.h"

#include <array>
#include <cstdint>
#include <string>

namespace sim {

class FamilyCounter : public CounterFamily {
public:
    // signals: inputs A, B, C, E (channels 1 to 4); must outlive the counter.
    FamilyCounter(std::string model, std::uint16_t usbModelCode, FamilyLimits limits, const CounterIdentity& identity,
                const std::array<InputSignal, 4>& signals);

    std::string ModelName() const override { return model_; }
    std::uint16_t UsbModelCode() const override { return usbModelCode_; }
    void Attach(ScpiEngine& engine) override;
    void Advance(double now) override;
    double NextEventTime() const override;
    void SetNonFiniteEvery(long long every) override { nonFiniteEvery_ = every; }
    void SetSettleTimes(double input, double timer) override
    {
        settleTime_ = input > 0.0 ? input : 0.0;
        timerSettleTime_ = timer > 0.0 ? timer : 0.0;
    }

    const CounterState& Settings() const { return s_; }
    const Acquisition& CurrentAcquisition() const { return acquisition_; }

protected:
    virtual void RegisterCommands(ScpiEngine& engine);
    void Reset();

private:
    void RegisterInputCommands(ScpiEngine& engine);
    void RegisterTriggerCommands(ScpiEngine& engine);
    void RegisterMiscCommands(ScpiEngine& engine);
    void RegisterFetchCommands(ScpiEngine& engine);
    void StartAcquisition(double now);
    void StartWithSettings(double now);   // the acquisition of the settings s_ holds
    // A settling command comes: the settings in force so far stay in force until it settles.
    void BeginSettling(double now, double seconds);
    static constexpr int kInputSettling = 1;
    static constexpr int kTimerSettling = 2;
    bool Settling() const { return now_ < settledAt_; }
    std::string EncodeSamples(size_t count);
    std::string EncodeValue(double v);
    double WrappedStamp(double stamp) const;
    double Faulty(double v); // the value as sent, NaN when the fault says so // on the counter's time base, wrapped
    InputState& InputFor(int suffix);
    NumericRange LevelRange(const InputState& in) const;
    double AutoLevel(int channel) const;
    const InputSignal* SignalOf(int channel) const;
    bool Triggers(int channel) const;
    Trigger TriggerOf(int channel, int input) const; // signal of channel, trigger settings of input
    double Statistic() const;

    std::string model_;
    std::uint16_t usbModelCode_;
    FamilyLimits limits_;
    CounterIdentity identity_;
    const std::array<InputSignal, 4>& signals_;
    CounterState s_;
    Acquisition acquisition_;
    bool readRunning_ = false;
    double settleTime_ = 0.0;
    double timerSettleTime_ = 0.0;
    double now_ = 0.0;        // of the last Advance
    double settledAt_ = 0.0;  // the analog settings are settled from then on
    CounterState settled_;    // the settings a measurement started before then sees
    long long nonFiniteEvery_ = 0;
    long long encoded_ = 0; // values sent, for the non-finite fault
    size_t finiteEncoded_ = 0; // finite values of the last EncodeSamples
};

} // namespace sim
