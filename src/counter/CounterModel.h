#pragma once
// The connected counter: identity, options, function table, current counter and capture
// settings, the capture procedures of its family (owned as CounterJobs; the capture layer's
// CreateCounterModel supplies them), and how each setting becomes SCPI commands. The base
// class implements the command set of the oldest family; families override single
// operations and supply their limits and capabilities.
//
// All commands go through the SCPI session (instrument/ScpiSession.h). The model is
// driven from the UI thread and, while a capture runs, from the measuring thread; the
// frame's busy state keeps the two apart.
//
// The trailing "// n" numbers the virtual operations in order (families name the one they
// override by it); "limit n" is the Limit() number an operation reads (LimitNumber).

#include "counter/CaptureSettings.h"
#include "counter/CaptureType.h"
#include "counter/Capability.h"
#include "counter/CounterJob.h"
#include "counter/CounterSettings.h"
#include "counter/MeasurementFunction.h"
#include "instrument/CounterIdentity.h"
#include "instrument/CounterOptions.h"
#include "instrument/ScpiSession.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>


class CounterModel {
public:
    // Slots of the procedures, in the order the model keeps them.
    enum ProcedureSlot {
        SlotMeasurementReadout = 0,
        SlotFreeRunning,
        SlotRepetitive,
        SlotWaveform,
        SlotRawTimestamp,
        SlotTotalize,
        SlotSignalReadout,
        kProcedureSlots
    };
    using Procedures = std::array<std::unique_ptr<CounterJob>, kProcedureSlots>;
    // (display name, value) pairs for the lists the user interface fills.
    using NameList = std::vector<std::pair<std::string, int>>;

    // Limit numbers of Limit().
    enum LimitNumber {
        LimitMeasurementTimeMin = 23,
        LimitMeasurementTimeMax = 24,
        LimitTriggerLevelX1 = 25,
        LimitTriggerLevelX10 = 26,
        LimitVoltageResolution = 27,
        LimitTimeoutMin = 28,
        LimitTimeoutMax = 29,
        LimitHoldOffResolution = 30,
        LimitHoldOffTimeMin = 31,
        LimitHoldOffTimeMax = 32,
        LimitHoldOffCountMin = 33,
        LimitHoldOffCountMax = 34,
        LimitArmDelayMin = 35,
        LimitArmDelayMax = 36,
        LimitArmDelayCountMin = 37,
        LimitArmDelayCountMax = 38,
        LimitArmDelayResolution = 39,
        LimitMinimalFrequencyMin = 40,
        LimitMinimalFrequencyMax = 41,
        LimitSamplesPerBlock = 42,
        LimitHysteresisOffset = 43,
        LimitStopTimeMin = 44,
        LimitStopTimeMax = 45,
    };

    // Takes the identity and the procedures as jobs (any may be null; CreateCounterModel
    // binds its procedures to the model). Settings start at ResetToDefaults, capture settings at their defaults;
    // a family constructor applies its own defaults.
    CounterModel(const CounterIdentity& identity, Procedures procedures);
    // Aborts and waits for every procedure's thread, then deletes the procedures.
    virtual ~CounterModel();
    CounterModel(const CounterModel&) = delete;
    CounterModel& operator=(const CounterModel&) = delete;

    virtual int MaxSamples() const;                               // 1
    virtual std::string ChannelName(int channel) const;           // 2
    // The family offers the type and a procedure for it exists.
    virtual bool SupportsCaptureType(::CaptureType type) const;           // 3
    // which = 1: primary channel; otherwise secondary. Channels 1 A, 2 B, 3 C, 4 E.
    virtual bool IsChannelAllowed(int function, int which, int channel) const;   // 4
    virtual bool HasCapability(Capability capability) const;                 // 5
    virtual void ListFunctions(NameList& list) const;             // 6
    virtual std::string FunctionToken(int index) const;           // 7
    virtual void ListArmingChannels(NameList& list) const;        // 8
    // The full programming sequence (without restoring a settings file) as one settings
    // send of the session: what did not change since the last complete one is left out.
    virtual void SendAllSettings();                               // 9
    // The family answers "*OPC?" once its settings have settled (IEEE 488.2): the session
    // paces with it instead of fixed pauses.
    virtual bool AnswersOperationComplete() const { return true; }
    virtual void SendPulseOutput();                               // 10
    virtual double ArmDelayResolution() const;                    // 11: limit 39
    virtual double VoltageResolution() const;                     // 12: limit 27
    virtual double HoldOffResolution() const;                     // 13: limit 30
    virtual std::string FunctionUnit() const;                     // 14
    virtual double TriggerLevelMaxX1() const;                     // 15: limit 25
    virtual double HoldOffTimeLimit(bool minimum) const;          // 16: limit 31 / 32
    virtual double ArmDelayLimit(bool minimum) const;             // 17: limit 35 / 36
    virtual double HysteresisOffset() const;                      // 18: limit 43
    virtual double MeasurementTimeoutLimit(bool minimum) const;   // 19: limit 28 / 29
    // Empty when the channel carries a signal, else NoSignalLine.
    virtual std::string CheckSignal(int channel, const std::atomic<bool>& abortFlag);   // 20
    // One measurement of the function on the channel; 0.0 when nothing came. timeoutMs
    // bounds the wait, or ScpiSession::kInterfaceTimeout: as long as the counter answers
    // within the interface's time-out.
    virtual double ReadSingleValue(int function, int channel, int timeoutMs,
                                   const std::atomic<bool>& abortFlag);   // 21
    virtual void ListStatisticsFunctions(NameList& list) const;   // 22
    // Limits 23 to 45 (LimitNumber); 0 for any other number.
    virtual double Limit(int number) const = 0;                   // 23..45
    // Without an input C option clears the C bits of every function.
    virtual void AfterIdentification();                           // 46

    // Name iterations for the user interface (one iterator shared by all of them).
    // The channel iterations walk channels A, B, C, E whose bit is set in the current
    // function's primary (high) or secondary (low) four bits; First returns "A".
    virtual std::string FirstPrimaryChannelName();                // 47
    virtual std::optional<std::string> NextPrimaryChannelName();  // 48
    virtual std::string FirstSecondaryChannelName();              // 49
    virtual std::optional<std::string> NextSecondaryChannelName();   // 50
    virtual std::string ArmChannelName() const;                   // 51
    // "Off", then "Time" and "Event Count B" where the family offers them.
    virtual std::string FirstDelayModeName();                     // 52
    virtual std::optional<std::string> NextDelayModeName();       // 53
    // Name of the settings' delay mode; empty for an unknown mode.
    virtual std::string DelayModeName() const;                    // 54

    virtual void SendFunction();                                  // 55
    virtual void SetMeasurementTime(double seconds);              // 56
    virtual void SendSingle();                                    // 57
    virtual void SetPacingTime(double seconds);                   // 58
    virtual void SendInputA();                                    // 59
    virtual void SendInputB();                                    // 60
    virtual void SendLevelA();                                    // 61
    virtual void SendAttenuationA();
    virtual void SendSlopeA();
    virtual void SendImpedanceA();
    virtual void SendCouplingA();
    virtual void SendFilterA();                                   // 66
    virtual void SendLevelB();                                    // 67
    virtual void SendAttenuationB();
    virtual void SendSlopeB();
    virtual void SendImpedanceB();
    virtual void SendCouplingB();
    virtual void SendCommonViaA();
    virtual void SendFilterB();                                   // 73
    virtual void SendArming();                                    // 74
    virtual void SendHoldOff();                                   // 75
    virtual void SendStatistics();                                // 76
    virtual void SendMisc();                                      // 77
    virtual void SendPrescaler();                                 // 78
    virtual void SendInternalFormat(int function, int useStatistics) = 0;   // 79
    virtual void SendTransferFormat() = 0;                        // 80
    // "<command> <value>", then "<command>?"; the reply replaces value when it parses.
    virtual void SetValueDouble(const std::string& command, double& value);   // 81
    virtual void SetValueLong(const std::string& command, int& value);        // 82
    virtual void SetDefaultSettings();                            // 83
    // Aborts every procedure's capture.
    virtual void StopCapture();                                   // 84
    // 85 to 91: record the capture type and start its procedure. False (nothing
    // started, nothing recorded) when the model has no procedure of that type; the
    // caller then stays idle.
    virtual bool StartMeasurementReadout();
    virtual bool StartSignalReadout();
    virtual bool StartFreeRunning();
    virtual bool StartRepetitive();
    virtual bool StartWaveform();
    virtual bool StartRawTimestamp();
    virtual bool StartTotalize();

    // The start operation of a capture type 1 to 7; false for any other number.
    bool StartCapture(::CaptureType type);

    // SendAllSettings after a connection. With restoreFile: the settings are first kept
    // in SavedSettings and the per-counter file (CounterSettingsFile.h) is loaded.
    void ConnectAndSend(bool restoreFile);

    // The settings file (implemented in CounterSettingsFile.cpp). Save writes the type
    // tag, the program version, the counter and the capture settings; false (after the
    // box "Can't open file <path>", "File Error") when the file cannot be written.
    // Load reads a file of this model's type tag: every key present replaces its field,
    // the others keep their values, and nothing changes unless the whole file was read.
    // A file without a type tag is ignored; one of another family is refused with a
    // box. True when settings were loaded.
    bool SaveSettingsFile(const std::string& path) const;
    bool LoadSettingsFile(const std::string& path);

    // Status-text helpers.
    std::string Describe() const;
    std::string FunctionUnitForDisplay() const;
    static std::string FormatWithUnit(double value, const std::string& unit);
    // "No signal, channel: X\n" for the channel name X.
    static std::string NoSignalLine(const std::string& channelName);

    // ScpiSession::AwaitOperationComplete: polls for the request until it came, the
    // time-out passes (kInterfaceTimeout: see there) or abort is set; then "*ESR?".
    // True only when the request came and abort is not set.
    bool WaitForServiceRequest(int timeoutMs, const std::atomic<bool>& abortFlag);

    // The capture type selected in the measuring toolbars; the commands of pacing,
    // arming and statistics depend on it. Until the toolbars set it, the type stored
    // in the profile (when this model offers it) or free running.
    ::CaptureType SelectedCaptureType() const;
    void SetSelectedCaptureType(::CaptureType type) { selectedCaptureType_ = type; }
    // Statistics are set and the selected capture type takes them (free running only):
    // what SendStatistics switches on and the internal format follows.
    bool StatisticsInUse() const;

    // Identity.
    const std::string& Brand() const { return brand_; }
    const std::string& ModelName() const { return modelName_; }
    int SerialNumber() const { return serialNumber_; }
    const std::string& Firmware() const { return firmware_; }
    const std::string& TypeTag() const { return typeTag_; }
    CounterFamily Family() const { return family_; }
    CounterOptions& Options() { return options_; }
    const CounterOptions& Options() const { return options_; }

    CounterSettings& Settings() { return settings_; }
    const CounterSettings& Settings() const { return settings_; }
    const CounterSettings& SavedSettings() const { return savedSettings_; }
    CaptureSettings& Capture() { return captureSettings_; }
    const CaptureSettings& Capture() const { return captureSettings_; }
    ::CaptureType CaptureType() const { return captureType_; }
    // Sets the capture type without starting it (working copies of the model).
    void SetCaptureType(::CaptureType type) { captureType_ = type; }

    FunctionTable& Functions() { return functionTable_; }
    const FunctionTable& Functions() const { return functionTable_; }
    // Rebuilds the function table for the current options (input C or not).
    void BuildFunctionTable();

    CounterJob* Procedure(ProcedureSlot slot) const { return procedures_[slot].get(); }
    // The slot of a capture type 1 to 7; kProcedureSlots for any other number.
    static ProcedureSlot SlotOfType(::CaptureType type);

protected:
    // Replaces value by the number a reply starts with; keeps it when there is none.
    static void ReadBackInto(const std::string& reply, double& value);

    const MeasurementFunction* CurrentFunction() const;
    bool StartProcedure(::CaptureType type);
    // The programming sequence itself, from "*RST" to the transfer format.
    void SendEverySetting();

    // The level and filter commands of one input (prefix ":INP" or ":INP2").
    void SendLevel(const char* prefix, InputSettings& input, int replyLength);
    void SendAttenuation(const char* prefix, const InputSettings& input);
    void SendSlope(const char* prefix, const InputSettings& input);
    void SendImpedance(const char* prefix, const InputSettings& input);
    void SendCoupling(const char* prefix, const InputSettings& input);
    void SendFilter(const char* prefix, const InputSettings& input);
    // The start arming source, slope and delay commands.
    void SendStartArming();
    // RT-10 / RT-11 internal format: REAL for duty factors, phase, voltages (and time
    // interval when realForTimeInterval), with statistics, or when the counter reports
    // low resolution for frequency, period, pulse width or time interval.
    void SendInternalFormatByResolution(int function, int useStatistics, bool realForTimeInterval);
    // NextDelayModeName of the families that offer "Time" but no event count.
    std::optional<std::string> TimeDelayModeOnly();
    // Channel iteration over one nibble of the current function (top 8: primary, 4: secondary).
    std::optional<std::string> NextChannelName(int top);
    // Limits 23 to 45 of a family table; 0 for any other number.
    using LimitTable = std::array<double, 23>;
    static double LookUpLimit(const LimitTable& table, int number);

    const ScpiSession& scpi_;   // every command of the model goes through it
    std::string brand_;
    std::string modelName_;
    int serialNumber_ = 0;
    std::string firmware_ = "n/a";
    std::string typeTag_;
    CounterFamily family_ = FamilyNone;
    CounterOptions options_;
    Procedures procedures_;
    CounterSettings savedSettings_;
    CounterSettings settings_;
    CaptureSettings captureSettings_;
    std::atomic<::CaptureType> captureType_{CaptureNone};
    FunctionTable functionTable_;
    ::CaptureType selectedCaptureType_ = CaptureNone;
    int iterator_ = 0;
};

// The connected counter; null while off-line.
extern CounterModel* CurrentCounter;

// The number a counter reply starts with (leading blanks and "+" allowed); false when
// there is none or it is not finite.
bool ParseReplyValue(const std::string& reply, double& value);

// False for a value that is no measurement: not finite, or the 9.91e37 a counter sends
// when it has no valid reading.
bool IsValidReading(double value);
