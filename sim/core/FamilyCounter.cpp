#include "sim/core/FamilyCounter.h"

#include "sim/core/ReplyFormat.h"
#include "sim/core/ScpiError.h"
#include "sim/core/ScpiParser.h"
#include "sim/core/ScpiPattern.h"
#include "sim/core/SettingCommands.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <sstream>

namespace sim {
namespace {

struct FunctionInfo {
    const char* notation; // SCPI notation of the function token
    const char* answer;   // the token as ":FUNC?" answers it
    bool twoChannels;
    bool backToBack; // no dead time between measurements of one arming cycle
};

const FunctionInfo kFunctions[] = {
    {"FREQuency", "FREQ", false, false},
    {"PERiod", "PER", false, false},
    {"PERiod:AVERage", "PER:AVER", false, false},
    {"FREQuency:RATio", "FREQ:RAT", true, false},
    {"PWIDth", "PWID", false, false},
    {"NWIDth", "NWID", false, false},
    {"PDUTycycle", "PDUT", false, false},
    {"NDUTycycle", "NDUT", false, false},
    {"FREQuency:BURSt", "FREQ:BURS", false, false},
    {"FREQuency:PRF", "FREQ:PRF", false, false},
    {"TINTerval", "TINT", true, false},
    {"PHASe", "PHAS", true, false},
    {"TOTalize:SSTop", "TOT:SST", true, false},
    {"TOTalize:GATed", "TOT:GAT", true, false},
    {"TOTalize:TIMed", "TOT:TIM", true, false},
    {"RISE:TIME", "RISE:TIME", false, false},
    {"FALL:TIME", "FALL:TIME", false, false},
    {"VOLTage:MINimum", "VOLT:MIN", false, false},
    {"VOLTage:MAXimum", "VOLT:MAX", false, false},
    {"VOLTage:PTPeak", "VOLT:PTP", false, false},
    {"VOLTage:RATio", "VOLT:RAT", true, false},
    {"PSLEwrate", "PSLE", false, false},
    {"NSLEwrate", "NSLE", false, false},
    {"TSTAmp", "TSTA", false, false},
    {"FREQuency:POWer", "FREQ:POW", false, false},
    {"FREQuency:BTB", "FREQ:BTB", false, true},
    {"PERiod:BTB", "PER:BTB", false, true},
    {"TIE", "TIE", false, false},
    {"TOTalize[:CONTinuous]", "TOT", true, false},
    {"STST", "STST", false, false},
};

const std::vector<ScpiPattern>& FunctionPatterns()
{
    static const std::vector<ScpiPattern> patterns = [] {
        std::vector<ScpiPattern> p;
        for (const FunctionInfo& f : kFunctions)
            p.emplace_back(f.notation);
        return p;
    }();
    return patterns;
}

const std::vector<Keyword> kSlopes = {{"POS", "POSITIVE"}, {"NEG", "NEGATIVE"}};
const std::vector<Keyword> kCouplings = {{"AC", "AC"}, {"DC", "DC"}};
const std::vector<Keyword> kAutoLevel = {{"OFF", "OFF"}, {"ON", "ON"}, {"ONCE", "ONCE"}};
const std::vector<Keyword> kTriggerSources = {{"IMM", "IMMEDIATE"}, {"TIM", "TIMER"}};
const std::vector<Keyword> kArmSources = {{"IMM", "IMMEDIATE"}, {"EXT1", "EXTERNAL1"}, {"EXT2", "EXTERNAL2"},
                                          {"EXT4", "EXTERNAL4"}};
const std::vector<Keyword> kStopSources = {{"IMM", "IMMEDIATE"}, {"EXT1", "EXTERNAL1"}, {"EXT2", "EXTERNAL2"},
                                           {"EXT4", "EXTERNAL4"}, {"TIM", "TIMER"}};
const std::vector<Keyword> kHoldOffModes = {{"TIME", "TIME"}, {"EVEN", "EVENTS"}};
const std::vector<Keyword> kResolutions = {{"HIGH", "HIGH"}, {"LOW", "LOW"}};
const std::vector<Keyword> kStatistics = {{"MEAN", "MEAN"}, {"SDEV", "SDEVIATION"}, {"MAX", "MAXIMUM"},
                                          {"MIN", "MINIMUM"}, {"ADEV", "ADEVIATION"}};
const std::vector<Keyword> kOscillators = {{"INT", "INTERNAL"}, {"EXT", "EXTERNAL"}, {"AUTO", "AUTO"}};
const std::vector<Keyword> kOscillatorsNoAuto = {{"INT", "INTERNAL"}, {"EXT", "EXTERNAL"}};
const std::vector<Keyword> kSmartFrequency = {{"AUTO", "AUTO"}, {"ON", "ON"}, {"OFF", "OFF"}};
const std::vector<Keyword> kLanguages = {{"NAT", "NATIVE"}, {"COMP", "COMPATIBLE"}};
const std::vector<Keyword> kOutputTypes = {{"OFF", "OFF"}, {"GATE", "GATE"}, {"PULS", "PULSE"},
                                           {"ALARMHIGH", "ALARMHIGH"}, {"ALARMLOW", "ALARMLOW"}};
const std::vector<Keyword> kFormats = {{"ASC", "ASCII"}, {"REAL", "REAL"}, {"PACK", "PACKED"}};
const std::vector<Keyword> kFormatsNoPacked = {{"ASC", "ASCII"}, {"REAL", "REAL"}};
const std::vector<Keyword> kInternalFormats = {{"REAL", "REAL"}, {"PACK", "PACKED"}};

constexpr int kPowerFunction = 24;
constexpr int kFormatAscii = 0;
constexpr int kFormatPacked = 2;
constexpr int kInternalPacked = 1;

} // namespace

FamilyCounter::FamilyCounter(std::string model, std::uint16_t usbModelCode, FamilyLimits limits,
                         const CounterIdentity& identity, const std::array<InputSignal, 4>& signals)
    : model_(std::move(model)), usbModelCode_(usbModelCode), limits_(limits), identity_(identity), signals_(signals)
{
    Reset();
}

void FamilyCounter::Reset()
{
    acquisition_.Abort();
    acquisition_.Samples().clear();
    readRunning_ = false;
    s_ = CounterState{};
    s_.aperture = limits_.aperture.def;
    s_.fetchMax = limits_.fetchMax;
    s_.input[1].coupling = 1; // B: DC
}

void FamilyCounter::Attach(ScpiEngine& engine)
{
    engine.SetOperationPending([this] { return acquisition_.Running() || Settling(); });
    RegisterCommands(engine);
    for (const char* pattern : {":INPut#:ATTenuation", ":INPut#:IMPedance", ":INPut#:COUPling", ":INPut:HYSTeresis",
                                ":INPut#:LEVel[:ABSolute]", ":INPut#:FILTer[:LPASs][:STATe]"})
        engine.MarkSettling(pattern, kInputSettling);
    for (const char* pattern : {":ARM[:STARt]:DELay", "[:SENSe]:ACQuisition:HOFF:TIME", ":SDELay"})
        engine.MarkSettling(pattern, kTimerSettling);
    engine.OnSettling([this](double now, int kind) { BeginSettling(now, kind == kInputSettling ? settleTime_ : timerSettleTime_); });
}

void FamilyCounter::Advance(double now)
{
    now_ = std::max(now_, now);
    acquisition_.Advance(now);
}

double FamilyCounter::NextEventTime() const
{
    const double next = acquisition_.NextEventTime();
    return Settling() ? std::min(next, settledAt_) : next;
}

void FamilyCounter::BeginSettling(double now, double seconds)
{
    if (seconds <= 0.0)
        return;
    if (!(now < settledAt_))
        settled_ = s_;
    settledAt_ = std::max(settledAt_, now + seconds);
}

const InputSignal* FamilyCounter::SignalOf(int channel) const
{
    if (channel < 1 || channel > 4)
        return nullptr;
    if (channel == 3 && !identity_.HasInputC())
        return nullptr;
    return &signals_[static_cast<size_t>(channel - 1)];
}

InputState& FamilyCounter::InputFor(int suffix)
{
    if (suffix < 1 || suffix > 3 || (suffix == 3 && !identity_.HasInputC()) || (suffix == 2 && !limits_.inputB))
        throw ScpiError(-114, "Header suffix out of range");
    return s_.input[suffix - 1];
}

NumericRange FamilyCounter::LevelRange(const InputState& in) const
{
    bool x10 = in.attenuation > 1.5;
    double m = x10 ? limits_.levelX10 : limits_.levelX1;
    return NumericRange{-m, m, 0.0, x10 ? limits_.levelResolution * 10 : limits_.levelResolution};
}

double FamilyCounter::AutoLevel(int channel) const
{
    const InputSignal* sig = SignalOf(channel);
    if (!sig || !sig->Present())
        return 0.0;
    const InputState& in = s_.input[channel - 1];
    double mid = in.coupling == 0 ? 0.0 : sig->Settings().offset;
    return LevelRange(in).Apply(mid);
}

Trigger FamilyCounter::TriggerOf(int channel, int input) const
{
    Trigger t;
    t.signal = SignalOf(channel);
    if (!t.signal || !t.signal->Present())
        return t;
    if (input >= 1 && input <= 3 && (input != 2 || limits_.inputB)) {
        const InputState& in = s_.input[input - 1];
        double shift = in.coupling == 0 ? t.signal->Settings().offset : 0.0; // AC removes the offset
        t.level = (in.autoLevel != 0 ? AutoLevel(channel) : in.level) + shift;
        t.rising = in.slope == 0;
        t.triggers = Triggers(channel);
        if (in.autoLevel != 0)
            t.level = t.signal->Settings().offset;
        else
            t.level += t.rising ? -limits_.triggerHysteresis : limits_.triggerHysteresis;
    } else {
        t.level = t.signal->Settings().offset;
    }
    return t;
}

bool FamilyCounter::Triggers(int channel) const
{
    const InputSignal* sig = SignalOf(channel);
    if (!sig || !sig->Present())
        return false;
    if (channel > 3)
        return true; // E has a fixed threshold
    const InputState& in = s_.input[channel - 1];
    if (in.autoLevel != 0 || channel == 3)
        return true;
    double shift = in.coupling == 0 ? sig->Settings().offset : 0.0; // AC removes the offset
    double level = in.level + (in.slope == 0 ? -limits_.triggerHysteresis : limits_.triggerHysteresis);
    return level > sig->Minimum() - shift && level < sig->Maximum() - shift;
}

void FamilyCounter::RegisterCommands(ScpiEngine& engine)
{
    engine.AddCommand("*IDN", nullptr, [this](ScpiCall& c) {
        c.args.Expect(0, 0);
        c.Reply(identity_.manufacturer + "," + model_ + "," + identity_.serial + "," + identity_.firmware);
        return Exec::Done;
    });
    engine.AddCommand("*OPT", nullptr, [this](ScpiCall& c) {
        c.args.Expect(0, 0);
        c.Reply("0," + identity_.OptionField());
        return Exec::Done;
    });
    engine.AddCommand("*RST", [this, &engine](ScpiCall& c) {
        c.args.Expect(0, 0);
        Reset();
        engine.ResetOperationComplete();
        return Exec::Done;
    }, nullptr);
    engine.AddCommand("*TST", nullptr, [](ScpiCall& c) {
        c.Reply("0");
        return Exec::Done;
    });
    engine.AddCommand(":SYSTem:ERRor[:NEXT]", nullptr, [&engine](ScpiCall& c) {
        c.Reply(engine.Status().PopError());
        return Exec::Done;
    });
    RegisterInputCommands(engine);
    RegisterTriggerCommands(engine);
    RegisterMiscCommands(engine);
    RegisterFetchCommands(engine);
}

void FamilyCounter::RegisterInputCommands(ScpiEngine& engine)
{
    engine.AddCommand(
        "[:SENSe]:FUNCtion[:ON]",
        [this](ScpiCall& c) {
            c.args.Expect(1, 1);
            std::string text = c.args.String(0);
            std::istringstream in(text);
            std::string token, channels;
            in >> token;
            std::getline(in, channels);
            auto units = ScpiParser::Parse(":" + token);
            int index = -1;
            std::vector<int> suffixes;
            if (units.size() == 1 && units[0].errorCode == 0 && !units[0].query)
                for (size_t i = 0; i < FunctionPatterns().size() && index < 0; ++i)
                    if (FunctionPatterns()[i].Match(units[0].nodes, suffixes))
                        index = static_cast<int>(i);
            if (index < 0 || !limits_.functions.test(static_cast<size_t>(index)) ||
                (index == kPowerFunction && !identity_.HasPrescaler()))
                throw ScpiError(ScpiError::kIllegalParameter, "Illegal parameter value; unknown function");
            std::vector<int> list;
            std::istringstream ch(channels);
            std::string item;
            while (std::getline(ch, item, ',')) {
                double v = 0;
                item.erase(0, item.find_first_not_of(" \t@("));
                item.erase(item.find_last_not_of(" \t)") + 1);
                if (!ScpiArgs::ParseDouble(item, v) || v != std::floor(v) || v < 1 || v > 4)
                    throw ScpiError(ScpiError::kIllegalParameter, "Illegal parameter value; channel");
                if (v == 3 && !identity_.HasInputC())
                    throw ScpiError(ScpiError::kHardwareMissing, "Hardware missing; input C");
                if (v == 2 && !limits_.inputB)
                    throw ScpiError(ScpiError::kHardwareMissing, "Hardware missing; input B");
                list.push_back(static_cast<int>(v));
            }
            if (list.size() > 2)
                throw ScpiError(ScpiError::kIllegalParameter, "Illegal parameter value; channel");
            s_.function = index;
            s_.channel1 = list.empty() ? 1 : list[0];
            s_.channel2 = list.size() > 1 ? list[1] : 2;
            return Exec::Done;
        },
        [this](ScpiCall& c) {
            const FunctionInfo& f = kFunctions[s_.function];
            std::string text = std::string("\"") + f.answer + " " + std::to_string(s_.channel1);
            if (f.twoChannels)
                text += "," + std::to_string(s_.channel2);
            c.Reply(text + "\"");
            return Exec::Done;
        });

    SettingCommands set(engine);
    set.Number("[:SENSe]:ACQuisition:APERture", s_.aperture, limits_.aperture);
    if (limits_.newerCommands)
        set.Number("[:SENSe]:FREQuency:BURSt:APERture", s_.burstAperture, limits_.aperture);

    // Inputs: ":INP" / ":INP1" is A, ":INP2" B, ":INP3" C (only with the option).
    if (limits_.attenuationCoupling)
    engine.AddCommand(
        ":INPut#:ATTenuation",
        [this](ScpiCall& c) {
            c.args.Expect(1, 1);
            InputState& in = InputFor(c.Suffix(0));
            double v = c.args.Number(0, NumericRange{1, 10, 1, 0});
            in.attenuation = v < std::sqrt(10.0) ? 1.0 : 10.0;
            in.level = LevelRange(in).Apply(in.level);
            return Exec::Done;
        },
        [this](ScpiCall& c) {
            c.Reply(ReplyFormat::Integer(static_cast<long long>(InputFor(c.Suffix(0)).attenuation)));
            return Exec::Done;
        });
    engine.AddCommand(
        ":INPut#:IMPedance",
        [this](ScpiCall& c) {
            c.args.Expect(1, 1);
            InputState& in = InputFor(c.Suffix(0));
            double v = c.args.Number(0, NumericRange{50, 1e6, 1e6, 0});
            in.impedance = v < 1000 ? 50.0 : 1e6;
            return Exec::Done;
        },
        [this](ScpiCall& c) {
            c.Reply(ReplyFormat::Number(InputFor(c.Suffix(0)).impedance));
            return Exec::Done;
        });
    auto choice = [this, &engine](const std::string& pattern, int InputState::*field, const std::vector<Keyword>& kw) {
        engine.AddCommand(
            pattern,
            [this, field, kw](ScpiCall& c) {
                c.args.Expect(1, 1);
                InputState& in = InputFor(c.Suffix(0));
                int i = SettingCommands::FindKeyword(kw, c.args.Word(0));
                if (i < 0)
                    throw ScpiError(ScpiError::kIllegalParameter, "Illegal parameter value");
                in.*field = i;
                if (field == &InputState::autoLevel && i == 2)
                    in.level = AutoLevel(c.Suffix(0)); // determined once, then held
                return Exec::Done;
            },
            [this, field, kw](ScpiCall& c) {
                c.Reply(kw[static_cast<size_t>(InputFor(c.Suffix(0)).*field)].shortForm);
                return Exec::Done;
            });
    };
    choice(":INPut#:SLOPe", &InputState::slope, kSlopes);
    if (limits_.attenuationCoupling)
        choice(":INPut#:COUPling", &InputState::coupling, kCouplings);
    if (limits_.commonViaA) {
        engine.AddCommand(
            ":INPut#:COMMon",
            [this](ScpiCall& c) {
                c.args.Expect(1, 1);
                if (c.Suffix(0) != 2)
                    throw ScpiError(-114, "Header suffix out of range");
                s_.commonViaA = c.args.Boolean(0);
                return Exec::Done;
            },
            [this](ScpiCall& c) {
                if (c.Suffix(0) != 2)
                    throw ScpiError(-114, "Header suffix out of range");
                c.Reply(s_.commonViaA ? "1" : "0");
                return Exec::Done;
            });
    }
    if (limits_.hysteresis || !limits_.newerCommands) {
        SettingCommands set(engine);
        set.Number(":INPut:HYSTeresis", s_.hysteresis, NumericRange{0.0, 0.2, 0.0, limits_.levelResolution});
        set.Boolean(":INPut:HYSTeresis:AUTO", s_.hysteresisAuto);
    }
    choice(":INPut#:LEVel[:ABSolute]:AUTO", &InputState::autoLevel, kAutoLevel);
    engine.AddCommand(
        ":INPut#:LEVel[:ABSolute]",
        [this](ScpiCall& c) {
            c.args.Expect(1, 1);
            InputState& in = InputFor(c.Suffix(0));
            in.level = c.args.Number(0, LevelRange(in));
            in.autoLevel = 0;
            return Exec::Done;
        },
        [this](ScpiCall& c) {
            c.args.Expect(0, 1);
            InputState& in = InputFor(c.Suffix(0));
            if (c.args.Count() == 1)
                c.Reply(ReplyFormat::Number(c.args.Number(0, LevelRange(in))));
            else
                c.Reply(ReplyFormat::Number(in.autoLevel == 1 ? AutoLevel(c.Suffix(0)) : in.level));
            return Exec::Done;
        });
    engine.AddCommand(
        ":INPut#:FILTer[:LPASs][:STATe]",
        [this](ScpiCall& c) {
            c.args.Expect(1, 1);
            InputFor(c.Suffix(0)).filter = c.args.Boolean(0);
            return Exec::Done;
        },
        [this](ScpiCall& c) {
            c.Reply(InputFor(c.Suffix(0)).filter ? "1" : "0");
            return Exec::Done;
        });
}

void FamilyCounter::RegisterTriggerCommands(ScpiEngine& engine)
{
    SettingCommands set(engine);
    set.Integer(":ARM[:STARt]:COUNt", s_.armCount, 1, std::numeric_limits<int>::max(), 1);
    set.Integer(":TRIGger:COUNt", s_.triggerCount, 1, std::numeric_limits<int>::max(), 1);
    if (limits_.newerCommands) {
        set.Choice(":TRIGger:SOURce", s_.triggerSource, kTriggerSources);
        set.Number(":TRIGger:TIMer", s_.triggerTimer, limits_.pacing);
    }
    set.Choice(":ARM[:STARt]:SOURce", s_.armSource, kArmSources);
    set.Choice(":ARM[:STARt]:SLOPe", s_.armSlope, kSlopes);
    NumericRange delay = limits_.armDelay;
    engine.AddCommand(
        ":ARM[:STARt]:DELay",
        [this, delay](ScpiCall& c) {
            c.args.Expect(1, 1);
            bool zero = !c.args.IsKeyword(0, "MIN", "MINIMUM") && !c.args.IsKeyword(0, "MAX", "MAXIMUM") &&
                        !c.args.IsKeyword(0, "DEF", "DEFAULT") && c.args.PlainNumber(0) <= 0.0;
            s_.armDelay = zero ? 0.0 : c.args.Number(0, delay); // 0 switches the delay off
            s_.armDelayByEvents = false;
            return Exec::Done;
        },
        [this](ScpiCall& c) {
            c.Reply(ReplyFormat::Number(s_.armDelay));
            return Exec::Done;
        });
    SettingCommands byEvents(engine);
    byEvents.OnSet([this] { s_.armDelayByEvents = true; });
    byEvents.Integer(":ARM[:STARt]:ECOunt", s_.armEvents, limits_.armEventsMin, limits_.armEventsMax, 1);
    if (limits_.newerCommands) {
        set.Choice(":ARM:STOP:SOURce", s_.stopSource, kStopSources);
        set.Choice(":ARM:STOP:SLOPe", s_.stopSlope, kSlopes);
    }
    if (limits_.stopTimeCommand)
        set.Number(":ARM:STOP:TIMer", s_.stopTime, limits_.stopTime);
    if (limits_.startDelay) {
        set.Number(":SDELay", s_.startDelay, limits_.holdOffTime);
    } else {
        set.Boolean("[:SENSe]:ACQuisition:HOFF[:STATe]", s_.holdOff);
        set.Choice("[:SENSe]:ACQuisition:HOFF:MODE", s_.holdOffMode,
                   limits_.holdOffEvents ? kHoldOffModes : std::vector<Keyword>{kHoldOffModes[0]});
        set.Number("[:SENSe]:ACQuisition:HOFF:TIME", s_.holdOffTime, limits_.holdOffTime);
    }
    if (limits_.holdOffEvents)
        set.Integer("[:SENSe]:ACQuisition:HOFF:ECOunt", s_.holdOffEvents, limits_.holdOffEventsMin,
                    limits_.holdOffEventsMax, limits_.holdOffEventsMin);
    if (limits_.newerCommands)
        set.Number("[:SENSe]:FREQuency:BURSt:SYNC:PERiod", s_.burstSyncPeriod, limits_.burstSync);

    engine.AddCommand(":INITiate[:IMMediate]", [this](ScpiCall& c) {
        c.args.Expect(0, 0);
        StartAcquisition(c.now);
        return Exec::Done;
    }, nullptr);
    engine.AddCommand(":ABORt", [this](ScpiCall& c) {
        c.args.Expect(0, 0);
        acquisition_.Abort();
        readRunning_ = false;
        return Exec::Done;
    }, nullptr);
}

void FamilyCounter::RegisterMiscCommands(ScpiEngine& engine)
{
    SettingCommands set(engine);
    set.Boolean(":DISPlay:ENABle", s_.display);
    set.Choice(":ROSCillator:SOURce", s_.referenceOscillator, limits_.autoReference ? kOscillators : kOscillatorsNoAuto);
    if (limits_.minimalFrequencyCommand)
        set.Number("[:SENSe]:FREQuency:RANGe:LOWer", s_.minimalFrequency, limits_.minimalFrequency);
    if (limits_.newerCommands) {
        set.Choice("[:SENSe]:FREQuency:REGRession", s_.smartFrequency, kSmartFrequency);
        set.Boolean("[:SENSe]:TINTerval:AUTO", s_.smartTimeInterval);
        set.Boolean(":CALibration:INTerpolator:AUTO", s_.interpolatorCalibration);
        set.Choice(":SYSTem:LANGuage", s_.language, kLanguages);
        set.Integer(":FORMat:SMAX", s_.fetchMax, 1, limits_.fetchMax, limits_.fetchMax);
    }
    if (limits_.statistics) {
        set.Boolean(":CALCulate:AVERage[:STATe]", s_.statistics);
        set.Choice(":CALCulate:AVERage:TYPE", s_.statisticsType, kStatistics);
        set.Integer(":CALCulate:AVERage:COUNt", s_.statisticsCount, 1, limits_.statisticsMax, 100);
    }
    if (limits_.averageState) {
        engine.AddCommand(
            "[:SENSe]:AVERage[:STATe]",
            [this](ScpiCall& c) {
                c.args.Expect(1, 1);
                s_.single = !c.args.Boolean(0);
                return Exec::Done;
            },
            [this](ScpiCall& c) {
                c.Reply(s_.single ? "0" : "1");
                return Exec::Done;
            });
    }
    if (limits_.resolutionQuery)
        set.Choice("[:SENSe]:ACQuisition:RESolution", s_.resolution, kResolutions);
    if (limits_.memoryQuery) {
        engine.AddCommand(":MEMory:FREE:SENSe", nullptr, [this](ScpiCall& c) {
            c.args.Expect(0, 0);
            long long used = static_cast<long long>(acquisition_.Samples().size());
            c.Reply(ReplyFormat::Integer(std::max(0LL, limits_.memory - used)));
            return Exec::Done;
        });
    }
    set.Boolean(":SYSTem:TOUT[:STATe]", s_.timeoutOn);
    set.Number(":SYSTem:TOUT:TIME", s_.timeout, limits_.timeout);
    set.Boolean(":FORMat:FIXed", s_.fixedFormat);
    set.Choice(":FORMat[:DATA]", s_.format, limits_.newerCommands ? kFormats : kFormatsNoPacked);
    set.Boolean(":FORMat:TINFormation", s_.timestamps);
    set.Choice(":INTernal:FORMat", s_.internalFormat, kInternalFormats);
    if (limits_.pulseOutput) {
        set.Choice(":OUTPut:TYPE", s_.outputType, kOutputTypes);
        set.Number(":SOURce:PULSe:PERiod", s_.pulsePeriod, limits_.pulsePeriod);
        set.Number(":SOURce:PULSe:WIDTh", s_.pulseWidth, limits_.pulseWidth);
    }
    if (limits_.tie) {
        set.Boolean("[:SENSe]:TIE:FREQuency:AUTO", s_.tieAuto);
        set.Number("[:SENSe]:TIE:FREQuency", s_.tieFrequency, limits_.tieFrequency);
    }
    if (!limits_.newerCommands)
        return;
    // The high-frequency prescaler answers only when it is fitted.
    engine.AddCommand(
        ":HF:ACQuisition",
        [this](ScpiCall& c) {
            if (!identity_.HasPrescaler())
                throw ScpiError(ScpiError::kHardwareMissing, "Hardware missing; prescaler");
            c.args.Expect(1, 1);
            s_.prescalerAcquisition = c.args.Boolean(0);
            return Exec::Done;
        },
        [this](ScpiCall& c) {
            if (!identity_.HasPrescaler())
                throw ScpiError(ScpiError::kHardwareMissing, "Hardware missing; prescaler");
            c.Reply(s_.prescalerAcquisition ? "1" : "0");
            return Exec::Done;
        });
    set.Number(":HF:FREQuency:CENTer", s_.prescalerCenter, [this] {
        if (!identity_.HasPrescaler())
            throw ScpiError(ScpiError::kHardwareMissing, "Hardware missing; prescaler");
        return NumericRange{3e8, identity_.PrescalerTop(), 5e8, 0.0};
    });
}

void FamilyCounter::StartAcquisition(double now)
{
    if (acquisition_.Running())
        throw ScpiError(-213, "Init ignored");
    if (!(now < settledAt_)) {
        StartWithSettings(now);
        return;
    }
    // Too early: the analog settings of before act, everything else as set now.
    CounterState mixed = s_;
    for (size_t i = 0; i < std::size(mixed.input); ++i) {
        InputState& in = mixed.input[i];
        const InputState& old = settled_.input[i];
        in.level = old.level;
        in.attenuation = old.attenuation;
        in.coupling = old.coupling;
        in.impedance = old.impedance;
        in.filter = old.filter;
    }
    mixed.hysteresis = settled_.hysteresis;
    mixed.armDelay = settled_.armDelay;
    mixed.holdOffTime = settled_.holdOffTime;
    mixed.startDelay = settled_.startDelay;
    const CounterState current = s_;
    s_ = mixed;
    StartWithSettings(now);   // throws nothing once no acquisition runs
    s_ = current;
}

void FamilyCounter::StartWithSettings(double now)
{
    const FunctionInfo& f = kFunctions[s_.function];
    AcquisitionSetup setup;
    setup.function = s_.function;
    // A time interval within one channel stops on the other input's trigger settings;
    // input B fed from A (common) measures A's signal.
    int stopInput = s_.channel2 == s_.channel1 ? (s_.channel1 == 1 ? 2 : 1) : s_.channel2;
    setup.primary = TriggerOf(s_.channel1, s_.channel1);
    setup.secondary = TriggerOf(s_.channel2 == 2 && s_.commonViaA ? 1 : s_.channel2, stopInput);
    setup.aperture = s_.function == 8 ? s_.burstAperture : s_.aperture;
    setup.pacing = s_.triggerSource == 1 ? s_.triggerTimer : 0.0;
    setup.deadTime = f.backToBack ? 0.0 : limits_.deadTime;
    setup.holdOff = limits_.startDelay ? s_.startDelay : (s_.holdOff && s_.holdOffMode == 0 ? s_.holdOffTime : 0.0);
    const bool burst = s_.function == 8 || s_.function == 9;
    if (burst && limits_.newerCommands)
        setup.holdOff = s_.burstSyncPeriod; // the newer families synchronise bursts by their own period
    if (!limits_.startDelay && s_.holdOff && s_.holdOffMode == 1 && limits_.holdOffEvents) {
        setup.holdOffEvents = s_.holdOffEvents; // events of input B
        setup.holdOffInput = SignalOf(2);
    }
    // The arm delay follows an arming edge: by time, or by rising edges of input B.
    if (s_.armSource != 0 && s_.armDelayByEvents) {
        setup.armDelayEvents = s_.armEvents;
        setup.armDelayInput = limits_.inputB ? SignalOf(2) : nullptr;
    } else if (s_.armSource != 0) {
        setup.armDelay = s_.armDelay;
    }
    setup.gate = s_.stopSource == 4 ? s_.stopTime : 0.0;
    setup.armCount = s_.armCount;
    setup.trigCount = s_.triggerCount;
    static const int armChannels[] = {0, 1, 2, 4};
    setup.armInput = s_.armSource == 0 ? nullptr : SignalOf(armChannels[s_.armSource]);
    setup.armRising = s_.armSlope == 0;
    static const int stopChannels[] = {0, 1, 2, 4};
    if (limits_.newerCommands && s_.stopSource >= 1 && s_.stopSource <= 3)
        setup.stopInput = SignalOf(stopChannels[s_.stopSource]);
    setup.stopRising = s_.stopSlope == 0;
    setup.timeout = s_.timeoutOn ? s_.timeout : 0.0;
    acquisition_.Start(setup, now);
}

std::string FamilyCounter::EncodeValue(double v)
{
    v = Faulty(v);
    return s_.format == kFormatAscii ? ReplyFormat::Number(v) : ReplyFormat::DoubleItem(v);
}

double FamilyCounter::Faulty(double v)
{
    ++encoded_;
    if (nonFiniteEvery_ > 0 && encoded_ % nonFiniteEvery_ == 0)
        return std::numeric_limits<double>::quiet_NaN();
    finiteEncoded_ += std::isfinite(v) ? 1 : 0;
    return v;
}

double FamilyCounter::WrappedStamp(double stamp) const
{
    double t = stamp + identity_.timebaseOffset;
    return t >= 0.0 ? std::fmod(t, limits_.wrapPeriod) : t;
}

std::string FamilyCounter::EncodeSamples(size_t count)
{
    auto& q = acquisition_.Samples();
    count = std::min(count, q.size());
    const bool totals = s_.function >= 12 && (s_.function <= 14 || s_.function == 28);
    const bool stamps = s_.timestamps && limits_.stamps != StampFormat::None;
    finiteEncoded_ = 0;
    std::string out;
    if (s_.format == kFormatAscii) {
        for (size_t i = 0; i < count; ++i) {
            if (i)
                out.push_back(',');
            out += ReplyFormat::Number(Faulty(q[i].value));
            if (totals)
                out += "," + ReplyFormat::Number(q[i].value2);
            else if (stamps)
                out += "," + ReplyFormat::Number(WrappedStamp(q[i].stamp));
        }
    } else if (s_.format == kFormatPacked && s_.internalFormat == kInternalPacked) {
        std::string payload;
        payload.reserve(count * 16);
        for (size_t i = 0; i < count; ++i) {
            ReplyFormat::AppendDouble(payload, Faulty(q[i].value));
            if (totals)
                ReplyFormat::AppendDouble(payload, q[i].value2);
            else if (s_.timestamps)
                ReplyFormat::AppendInt64(payload, std::llround(WrappedStamp(q[i].stamp) * 1e12));
        }
        out = ReplyFormat::Block(payload);
    } else if (stamps && limits_.stamps == StampFormat::Ticks) {
        // "#18" value ',' "#14" 125 ns count, items separated by ','.
        for (size_t i = 0; i < count; ++i) {
            if (i)
                out.push_back(',');
            out += ReplyFormat::DoubleItem(Faulty(q[i].value)) + ",#14";
            double ticks = std::floor(WrappedStamp(q[i].stamp) / 125e-9);
            ReplyFormat::AppendUInt32(out, static_cast<std::uint32_t>(std::fmod(ticks, 4294967295.0)));
        }
    } else {
        // "#18" items: {value} separated by ',', or {value ',' stamp} back to back.
        for (size_t i = 0; i < count; ++i) {
            if (i && !stamps)
                out.push_back(',');
            out += ReplyFormat::DoubleItem(Faulty(q[i].value));
            if (stamps)
                out += "," + ReplyFormat::DoubleItem(WrappedStamp(q[i].stamp));
        }
    }
    q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(count));
    return out;
}

double FamilyCounter::Statistic() const
{
    const RunningStatistics& st = acquisition_.Statistics();
    switch (s_.statisticsType) {
    case 1: return st.StandardDeviation();
    case 2: return st.maximum;
    case 3: return st.minimum;
    case 4: return st.AllanDeviation();
    default: return st.mean;
    }
}

void FamilyCounter::RegisterFetchCommands(ScpiEngine& engine)
{
    engine.AddCommand(":FETCh[:SCALar]", nullptr, [this](ScpiCall& c) {
        c.args.Expect(0, 0);
        if (!acquisition_.HasLast())
            throw ScpiError(ScpiError::kDataStale, "Data corrupt or stale");
        c.Reply(EncodeValue(acquisition_.LastValue()));
        return Exec::Done;
    });
    engine.AddCommand(":FETCh:ARRay", nullptr, [this](ScpiCall& c) {
        c.args.Expect(1, 1);
        auto& q = acquisition_.Samples();
        bool max = c.args.IsKeyword(0, "MAX", "MAXIMUM");
        size_t n = static_cast<size_t>(s_.fetchMax);
        if (!max) {
            double v = c.args.PlainNumber(0);
            if (v < 1 || v > static_cast<double>(s_.fetchMax) || v != std::floor(v))
                throw ScpiError(ScpiError::kDataOutOfRange, "Data out of range");
            n = static_cast<size_t>(v);
        }
        if (q.size() < n && acquisition_.Running() && (!max || q.empty()))
            return Exec::Wait; // the reply comes when the values are measured
        if (q.empty())
            throw ScpiError(ScpiError::kDataStale, "Data corrupt or stale");
        c.Reply(EncodeSamples(n));
        c.CountSamples(finiteEncoded_);
        return Exec::Done;
    });
    engine.AddCommand(":READ[:SCALar]", nullptr, [this](ScpiCall& c) {
        c.args.Expect(0, 0);
        if (!readRunning_) {
            acquisition_.Abort();
            StartAcquisition(c.now);
            readRunning_ = true;
        }
        if (acquisition_.Running())
            return Exec::Wait;
        readRunning_ = false;
        c.Reply(EncodeValue(acquisition_.LastValue()));
        return Exec::Done;
    });
    if (limits_.statistics)
    engine.AddCommand(":CALCulate:DATA", nullptr, [this](ScpiCall& c) {
        c.args.Expect(0, 0);
        if (!s_.statistics)
            throw ScpiError(ScpiError::kSettingsConflict, "Settings conflict; statistics off");
        if (acquisition_.Statistics().count == 0)
            throw ScpiError(ScpiError::kDataStale, "Data corrupt or stale");
        c.Reply(EncodeValue(Statistic()));
        return Exec::Done;
    });
}

} // namespace sim
