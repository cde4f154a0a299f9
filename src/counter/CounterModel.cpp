#include "counter/CounterModel.h"

#include "counter/MessageLine.h"
#include "counter/CaptureType.h"
#include "counter/CounterSettingsFile.h"
#include "instrument/ScpiNumber.h"
#include "platform/Clock.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

CounterModel* CurrentCounter = nullptr;

namespace {

constexpr int kPause = 50;

const char* OnOff(bool on)
{
    return on ? "ON" : "OFF";
}

} // namespace

bool ParseReplyValue(const std::string& reply, double& value)
{
    const char* p = reply.c_str();
    const char* end = p + reply.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    double parsed = 0.0;
    const auto result = std::from_chars(p, end, parsed);
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool IsValidReading(double value)
{
    // SCPI's "not a number" is 9.91e37; no counter measures anything near it.
    return std::isfinite(value) && std::fabs(value) < 9.9e37;
}

CounterModel::CounterModel(const CounterIdentity& identity, Procedures procedures)
    : scpi_(Session()), serialNumber_(identity.serialNumber), family_(identity.family), procedures_(std::move(procedures))
{
    scpi_.ForgetSettings();   // a new counter: its first send writes everything
    if (identity.brand != nullptr)
        brand_ = identity.brand;
    if (identity.model != nullptr)
        modelName_ = identity.model;
    if (identity.typeTag != nullptr)
        typeTag_ = identity.typeTag;
    firmware_ = identity.firmware[0] != '\0' ? std::string(identity.firmware) : std::string("n/a");
    settings_.ResetToDefaults();
    captureSettings_.ResetToDefaults();
    BuildFunctionTable();
}

CounterModel::~CounterModel()
{
    scpi_.ForgetSettings();
    StopCapture();
    for (auto& procedure : procedures_) {
        if (procedure)
            procedure->WaitFinished();
    }
    if (CurrentCounter == this)
        CurrentCounter = nullptr;
}

// --- replies ------------------------------------------------------------------

void CounterModel::ReadBackInto(const std::string& reply, double& value)
{
    ParseReplyValue(reply, value);
}

// --- identity, capabilities and limits --------------------------------------------

void CounterModel::BuildFunctionTable()
{
    functionTable_ = ::BuildFunctionTable(options_.code != CounterOptions::kNone);
}

const MeasurementFunction* CounterModel::CurrentFunction() const
{
    return FindFunction(functionTable_, settings_.function);
}

int CounterModel::MaxSamples() const
{
    return static_cast<int>(Limit(LimitSamplesPerBlock));
}

std::string CounterModel::ChannelName(int channel) const
{
    return std::string(DefaultChannelName(channel));
}

bool CounterModel::SupportsCaptureType(::CaptureType type) const
{
    const ProcedureSlot slot = SlotOfType(type);
    if (slot == kProcedureSlots || !procedures_[slot])
        return false;
    switch (type) {
    case CaptureWaveform:
        return HasCapability(Capability::HoldOff);
    case CaptureRawTimestamp:
    case CaptureTotalize:
        return false;
    default:
        return true;
    }
}

bool CounterModel::IsChannelAllowed(int function, int which, int channel) const
{
    if (channel == 2 && !HasCapability(Capability::InputB))
        return false;
    const MeasurementFunction* entry = FindFunction(functionTable_, function);
    if (entry == nullptr)
        return false;
    return which == 1 ? entry->AllowsPrimary(channel) : entry->AllowsSecondary(channel);
}

bool CounterModel::HasCapability(Capability capability) const
{
    switch (capability) {
    case Capability::InputC:
        return options_.code != CounterOptions::kNone;
    case Capability::SingleMeasurement:
    case Capability::InputAttenuation:
    case Capability::InputCoupling:
    case Capability::InputB:
    case Capability::Statistics:
    case Capability::HoldOff:
    case Capability::MinimalFrequency:
    case Capability::HoldOffByEvents:
    case Capability::CommonViaA:
    case Capability::Reported11:
    case Capability::AutoTriggerOnce:
        return true;
    default:
        return false;
    }
}

void CounterModel::ListFunctions(NameList& list) const
{
    list.clear();
    for (int index : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18, 19})
        list.emplace_back(std::string(functionTable_[index].name), index);
}

std::string CounterModel::FunctionToken(int index) const
{
    const MeasurementFunction* entry = FindFunction(functionTable_, index);
    return entry != nullptr ? std::string(entry->token) : std::string();
}

void CounterModel::ListArmingChannels(NameList& list) const
{
    list = {{"B", 2}, {"E", 4}};
}

double CounterModel::ArmDelayResolution() const { return Limit(LimitArmDelayResolution); }
double CounterModel::VoltageResolution() const { return Limit(LimitVoltageResolution); }
double CounterModel::HoldOffResolution() const { return Limit(LimitHoldOffResolution); }
double CounterModel::TriggerLevelMaxX1() const { return Limit(LimitTriggerLevelX1); }
double CounterModel::HysteresisOffset() const { return Limit(LimitHysteresisOffset); }

double CounterModel::HoldOffTimeLimit(bool minimum) const
{
    return Limit(minimum ? LimitHoldOffTimeMin : LimitHoldOffTimeMax);
}

double CounterModel::ArmDelayLimit(bool minimum) const
{
    return Limit(minimum ? LimitArmDelayMin : LimitArmDelayMax);
}

double CounterModel::MeasurementTimeoutLimit(bool minimum) const
{
    return Limit(minimum ? LimitTimeoutMin : LimitTimeoutMax);
}

std::string CounterModel::FunctionUnit() const
{
    const MeasurementFunction* entry = CurrentFunction();
    return entry != nullptr ? std::string(entry->unit) : std::string();
}

double CounterModel::LookUpLimit(const LimitTable& table, int number)
{
    if (number < LimitMeasurementTimeMin || number > LimitStopTimeMax)
        return 0.0;
    return table[static_cast<std::size_t>(number - LimitMeasurementTimeMin)];
}

void CounterModel::ListStatisticsFunctions(NameList& list) const
{
    list = {{"Mean", 0}, {"Maximum", 2}, {"Minimum", 3}, {"Standard Dev.", 1}};
}

void CounterModel::AfterIdentification()
{
    if (options_.code == CounterOptions::kNone)
        RemoveInputC(functionTable_);
}

// --- name iterations ----------------------------------------------------------------

std::string CounterModel::FirstPrimaryChannelName()
{
    iterator_ = 1;
    return ChannelName(1);
}

std::optional<std::string> CounterModel::NextPrimaryChannelName()
{
    return NextChannelName(8);
}

std::string CounterModel::FirstSecondaryChannelName()
{
    iterator_ = 1;
    return ChannelName(1);
}

std::optional<std::string> CounterModel::NextSecondaryChannelName()
{
    return NextChannelName(4);
}

std::optional<std::string> CounterModel::NextChannelName(int top)
{
    const MeasurementFunction* entry = CurrentFunction();
    if (entry == nullptr)
        return std::nullopt;
    // Channel n uses bit top - n; only A, B, C and E (1 to 4) have a bit in a nibble.
    while (iterator_ < 4) {
        ++iterator_;
        if ((entry->channels >> (top - iterator_)) & 1)
            return ChannelName(iterator_);
    }
    return std::nullopt;
}

std::string CounterModel::ArmChannelName() const
{
    return ChannelName(settings_.arming.armChannel);
}

namespace {
const char* const kDelayModeNames[] = {"Off", "Time", "Event Count B"};
}

std::string CounterModel::FirstDelayModeName()
{
    iterator_ = 0;
    return kDelayModeNames[0];
}

std::optional<std::string> CounterModel::NextDelayModeName()
{
    if (iterator_ >= 2)
        return std::nullopt;
    return kDelayModeNames[++iterator_];
}

std::optional<std::string> CounterModel::TimeDelayModeOnly()
{
    if (iterator_ >= 1)
        return std::nullopt;
    return kDelayModeNames[++iterator_];
}

std::string CounterModel::DelayModeName() const
{
    const int mode = settings_.arming.delayMode;
    return mode >= 0 && mode <= 2 ? kDelayModeNames[mode] : "";
}

CaptureType CounterModel::SelectedCaptureType() const
{
    if (selectedCaptureType_ != CaptureNone)
        return selectedCaptureType_;
    const ::CaptureType stored = CaptureTypeFromToken(platform::Profile::GetString("Menu", "CaptureType", "Free"));
    return SupportsCaptureType(stored) ? stored : CaptureFreeRunning;
}

// --- readout and signal check -----------------------------------------------------

bool CounterModel::WaitForServiceRequest(int timeoutMs, const std::atomic<bool>& abortFlag)
{
    return scpi_.AwaitOperationComplete(timeoutMs, abortFlag);
}

double CounterModel::ReadSingleValue(int function, int channel, int timeoutMs, const std::atomic<bool>& abortFlag)
{
    double result = 0.0;
    scpi_.SendFormatted(":FUNC '%s %d'", FunctionToken(function).c_str(), channel);
    scpi_.Send("*ESE 1;*SRE 32;:ARM:COUN 1;:TRIG:COUN 1;:FORMAT ASC;:FORMAT:TINF OFF;:INIT;*OPC");
    scpi_.EnableServiceRequest();
    if (WaitForServiceRequest(timeoutMs, abortFlag))
        ReadBackInto(scpi_.Query("FETC?", 256), result);
    scpi_.Send("*SRE 0");
    return result;
}

std::string CounterModel::CheckSignal(int channel, const std::atomic<bool>& abortFlag)
{
    const std::string name = ChannelName(channel);
    if (MessageLine* line = MessageLine::Current())
        line->Msg("Check signal on %s", name.c_str());
    std::string command;
    if (channel == 1)
        command = ":INP:LEV:AUTO ON;";
    else if (channel == 2)
        command = ":INP2:LEV:AUTO ON;";
    command += ":ACQ:APER MIN;:ARM:SOUR IMM;:ACQ:HOFF OFF;:CALC:AVER:STAT OFF";
    scpi_.Send(command.c_str());
    if (ReadSingleValue(0, channel, 25000, abortFlag) == 0.0)
        return NoSignalLine(name);
    return std::string();
}

// --- the programming sequence ------------------------------------------------------

void CounterModel::ConnectAndSend(bool restoreFile)
{
    if (restoreFile) {
        savedSettings_ = settings_;
        LoadCounterSettingsFile(*this);
        scpi_.Settle(kPause);
    }
    SendAllSettings();
}

void CounterModel::SendAllSettings()
{
    scpi_.BeginSettingsSend();
    SendEverySetting();
    scpi_.EndSettingsSend(true);
}

void CounterModel::SendEverySetting()
{
    scpi_.Send("*RST; *PSC 0; *CLS; *ESE 1");
    scpi_.Send(":DISP:ENAB OFF");
    SendFunction();
    scpi_.Settle(kPause);
    SetMeasurementTime(settings_.measurementTime);
    scpi_.Settle(kPause);
    SetPacingTime(settings_.pacingTime);
    scpi_.Settle(kPause);
    SendSingle();
    scpi_.Settle(kPause);
    SendMisc();
    scpi_.Settle(kPause);
    SendInputA();
    scpi_.Settle(kPause);
    SendInputB();
    scpi_.Settle(kPause);
    SendArming();
    scpi_.Settle(kPause);
    SendHoldOff();
    scpi_.Settle(kPause);
    SendStatistics();
    scpi_.Settle(kPause);
    SendPrescaler();
    scpi_.Settle(kPause);
    SendInternalFormat(settings_.function, StatisticsInUse() ? 1 : 0);
    scpi_.Settle(kPause);
    SendTransferFormat();
}

void CounterModel::SendPulseOutput() {}

void CounterModel::SendFunction()
{
    const MeasurementFunction* entry = CurrentFunction();
    if (entry == nullptr)
        return;
    const std::string token(entry->token);
    if (!entry->TakesTwoChannels())
        scpi_.SendFormatted(":FUNC '%s %d'", token.c_str(), settings_.channel1);
    else
        scpi_.SendFormatted(":FUNC '%s %d,%d'", token.c_str(), settings_.channel1, settings_.channel2);
}

void CounterModel::SetMeasurementTime(double seconds)
{
    const double minimum = Limit(LimitMeasurementTimeMin);
    const double maximum = Limit(LimitMeasurementTimeMax);
    if (seconds < minimum)
        seconds = minimum;
    if (seconds > maximum)
        seconds = maximum;
    settings_.measurementTime = seconds;
    scpi_.SendFormatted(":ACQ:APER %s", ScpiNumber(seconds).c_str());
    scpi_.Settle(kPause);
    scpi_.Send(":ACQ:APER?");
    scpi_.Settle(kPause);
    ReadBackInto(scpi_.Read(256), settings_.measurementTime);
}

void CounterModel::SendSingle()
{
    scpi_.SendFormatted(":AVER:STAT %s", settings_.single ? "OFF" : "ON");
}

void CounterModel::SetPacingTime(double) {}

void CounterModel::SendInputA()
{
    SendAttenuationA();
    scpi_.Settle(kPause);
    SendSlopeA();
    scpi_.Settle(kPause);
    SendImpedanceA();
    scpi_.Settle(kPause);
    SendCouplingA();
    scpi_.Settle(kPause);
    SendLevelA();
    SendFilterA();
}

void CounterModel::SendInputB()
{
    SendAttenuationB();
    scpi_.Settle(kPause);
    SendSlopeB();
    scpi_.Settle(kPause);
    SendImpedanceB();
    scpi_.Settle(kPause);
    SendCouplingB();
    scpi_.Settle(kPause);
    SendLevelB();
    SendCommonViaA();
    SendFilterB();
}

void CounterModel::SendLevel(const char* prefix, InputSettings& input, int replyLength)
{
    if (input.autoTrigger) {
        const bool once = input.autoTriggerOnce && HasCapability(Capability::AutoTriggerOnce);
        scpi_.SendFormatted("%s:LEV:AUTO %s", prefix, once ? "ONCE" : "ON");
        return;
    }
    scpi_.SendFormatted("%s:LEV:AUTO OFF", prefix);
    char command[128];
    std::snprintf(command, sizeof command, "%s:LEV %s; *WAI; %s:LEV?", prefix, ScpiNumber(input.triggerLevel).c_str(),
                  prefix);
    ReadBackInto(scpi_.Query(command, replyLength), input.triggerLevel);
}

void CounterModel::SendAttenuation(const char* prefix, const InputSettings& input)
{
    scpi_.SendFormatted("%s:ATT %s", prefix, input.attenuation == 1 ? "10" : "1");
}

void CounterModel::SendSlope(const char* prefix, const InputSettings& input)
{
    scpi_.SendFormatted("%s:SLOP %s", prefix, input.slope == 1 ? "NEG" : "POS");
}

void CounterModel::SendImpedance(const char* prefix, const InputSettings& input)
{
    scpi_.SendFormatted("%s:IMP %s", prefix, input.impedance == 1 ? "50" : "1e6");
}

void CounterModel::SendCoupling(const char* prefix, const InputSettings& input)
{
    scpi_.SendFormatted("%s:COUP %s", prefix, input.coupling == 1 ? "DC" : "AC");
}

void CounterModel::SendFilter(const char* prefix, const InputSettings& input)
{
    scpi_.SendFormatted("%s:FILT %s", prefix, OnOff(input.filter != 0));
}

void CounterModel::SendLevelA() { SendLevel(":INP", settings_.inputA, 128); }
void CounterModel::SendAttenuationA() { SendAttenuation(":INP", settings_.inputA); }
void CounterModel::SendSlopeA() { SendSlope(":INP", settings_.inputA); }
void CounterModel::SendImpedanceA() { SendImpedance(":INP", settings_.inputA); }
void CounterModel::SendCouplingA() { SendCoupling(":INP", settings_.inputA); }
void CounterModel::SendFilterA() { SendFilter(":INP", settings_.inputA); }
void CounterModel::SendLevelB() { SendLevel(":INP2", settings_.inputB, 100); }
void CounterModel::SendAttenuationB() { SendAttenuation(":INP2", settings_.inputB); }
void CounterModel::SendSlopeB() { SendSlope(":INP2", settings_.inputB); }
void CounterModel::SendImpedanceB() { SendImpedance(":INP2", settings_.inputB); }
void CounterModel::SendCouplingB() { SendCoupling(":INP2", settings_.inputB); }

void CounterModel::SendCommonViaA()
{
    scpi_.SendFormatted(":INP2:COMM %s", OnOff(settings_.commonViaA != 0));
}

void CounterModel::SendFilterB()
{
    if (HasCapability(Capability::InputBFilter))
        SendFilter(":INP2", settings_.inputB);
}

void CounterModel::SendStartArming()
{
    ArmingSettings& arming = settings_.arming;
    int source = arming.armChannel;
    if (!arming.useArming && SelectedCaptureType() != CaptureTotalize)
        source = counter_channel::Immediate;
    switch (source) {
    case 1: scpi_.Send(":ARM:SOUR EXT1"); break;
    case 2: scpi_.Send(":ARM:SOUR EXT2"); break;
    case 4: scpi_.Send(":ARM:SOUR EXT4"); break;
    case 5: scpi_.Send(":ARM:SOUR IMM"); break;
    default: break;
    }
    scpi_.Send(arming.armSlope == 1 ? ":ARM:SLOP NEG" : ":ARM:SLOP POS");
    if (arming.delayMode == 0) {
        scpi_.Send(":ARM:DEL 0");
    } else if (arming.delayMode == 1) {
        char command[128];
        std::snprintf(command, sizeof command, ":ARM:DEL %s; *WAI; :ARM:DEL?", ScpiNumber(arming.delayTime).c_str());
        ReadBackInto(scpi_.Query(command, 100), arming.delayTime);
    } else {
        scpi_.SendFormatted(":ARM:ECO %ld", static_cast<long>(arming.delayCount));
    }
}

void CounterModel::SendArming()
{
    SendStartArming();
}

void CounterModel::SendHoldOff()
{
    HoldOffSettings& holdOff = settings_.holdOff;
    if (!holdOff.useHoldOff) {
        scpi_.Send(":ACQ:HOFF OFF");
        return;
    }
    scpi_.Send(":ACQ:HOFF ON");
    if (holdOff.holdOffMode == 1) {
        scpi_.Send(":ACQ:HOFF:MODE TIME");
        scpi_.SendFormatted(":ACQ:HOFF:TIME %s", ScpiNumber(holdOff.holdOffTime).c_str());
        scpi_.Send("*WAI");
        ReadBackInto(scpi_.Query(":ACQ:HOFF:TIME?", 100), holdOff.holdOffTime);
    } else if (HasCapability(Capability::HoldOffByEvents)) {
        scpi_.Send(":ACQ:HOFF:MODE EVEN");
        scpi_.SendFormatted(":ACQ:HOFF:ECO %ld", static_cast<long>(holdOff.holdOffCount));
    }
}

bool CounterModel::StatisticsInUse() const
{
    return settings_.statistics.useStatistics != 0 && SelectedCaptureType() == CaptureFreeRunning;
}

void CounterModel::SendStatistics()
{
    const StatisticsSettings& statistics = settings_.statistics;
    if (!StatisticsInUse()) {
        scpi_.Send(":CALC:AVER:STAT OFF");
        return;
    }
    static const char* const kTypes[] = {"MEAN", "SDEV", "MAX", "MIN", "ADEV"};
    scpi_.Send(":CALC:AVER:STAT ON");
    const int type = statistics.statisticsFunction;
    scpi_.SendFormatted(":CALC:AVER:TYPE %s", type >= 0 && type <= 4 ? kTypes[type] : "");
    scpi_.SendFormatted(":CALC:AVER:COUN %ld", static_cast<long>(statistics.statisticsSamples));
}

void CounterModel::SendMisc()
{
    static const char* const kSources[] = {"INT", "EXT", "AUTO"};
    MiscSettings& misc = settings_.misc;
    scpi_.Settle(kPause);
    const int source = misc.referenceOscillator;
    scpi_.SendFormatted(":ROSC:SOUR %s", source >= 0 && source <= 2 ? kSources[source] : "");
    scpi_.Settle(kPause);
    scpi_.SendFormatted(":FREQ:RANG:LOW %le; *WAI; :FREQ:RANG:LOW?", misc.minimalFrequency);
    scpi_.Settle(kPause);
    ReadBackInto(scpi_.Read(128), misc.minimalFrequency);
}

void CounterModel::SendPrescaler() {}

void CounterModel::SendInternalFormatByResolution(int function, int useStatistics, bool realForTimeInterval)
{
    bool real = function == 6 || function == 7 || function == 11 || function == 17 || function == 18
             || function == 19 || (realForTimeInterval && function == 10) || useStatistics;
    std::string resolution = scpi_.Query(":ACQ:RES?", 32);
    for (char& c : resolution)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (resolution == "LOW" && (function == 0 || function == 1 || function == 4 || function == 10))
        real = true;
    scpi_.Send(real ? ":INT:FORM REAL" : ":INT:FORM PACK");
}

void CounterModel::SetValueDouble(const std::string& command, double& value)
{
    scpi_.SendFormatted("%s %s", command.c_str(), ScpiNumber(value).c_str());
    scpi_.Settle(kPause);
    scpi_.SendFormatted("%s?", command.c_str());
    ReadBackInto(scpi_.Read(128), value);
}

void CounterModel::SetValueLong(const std::string& command, int& value)
{
    scpi_.SendFormatted("%s %ld;", command.c_str(), static_cast<long>(value));
    scpi_.Settle(kPause);
    scpi_.SendFormatted("%s?", command.c_str());
    double reply = 0.0;
    if (ParseReplyValue(scpi_.Read(128), reply) && reply >= -2147483648.0 && reply < 2147483648.0)
        value = static_cast<int>(std::floor(reply));
}

void CounterModel::SetDefaultSettings()
{
    settings_.ResetToDefaults();
    scpi_.ForgetSettings();   // the next send writes everything, from "*RST" on
}

// --- captures ---------------------------------------------------------------------

void CounterModel::StopCapture()
{
    for (auto& procedure : procedures_) {
        if (procedure)
            procedure->Abort();
    }
}

CounterModel::ProcedureSlot CounterModel::SlotOfType(::CaptureType type)
{
    switch (type) {
    case CaptureFreeRunning: return SlotFreeRunning;
    case CaptureRepetitive: return SlotRepetitive;
    case CaptureWaveform: return SlotWaveform;
    case CaptureMeasurementReadout: return SlotMeasurementReadout;
    case CaptureSignalReadout: return SlotSignalReadout;
    case CaptureRawTimestamp: return SlotRawTimestamp;
    case CaptureTotalize: return SlotTotalize;
    default: return kProcedureSlots;
    }
}

bool CounterModel::StartProcedure(::CaptureType type)
{
    const ProcedureSlot slot = SlotOfType(type);
    if (slot == kProcedureSlots || !procedures_[slot] || !SupportsCaptureType(type))
        return false;
    captureType_ = type;
    if (type != CaptureMeasurementReadout && type != CaptureSignalReadout)
        selectedCaptureType_ = type;
    return procedures_[slot]->Start();
}

bool CounterModel::StartMeasurementReadout() { return StartProcedure(CaptureMeasurementReadout); }
bool CounterModel::StartSignalReadout() { return StartProcedure(CaptureSignalReadout); }
bool CounterModel::StartFreeRunning() { return StartProcedure(CaptureFreeRunning); }
bool CounterModel::StartRepetitive() { return StartProcedure(CaptureRepetitive); }
bool CounterModel::StartWaveform() { return StartProcedure(CaptureWaveform); }
bool CounterModel::StartRawTimestamp() { return StartProcedure(CaptureRawTimestamp); }
bool CounterModel::StartTotalize() { return StartProcedure(CaptureTotalize); }

bool CounterModel::StartCapture(::CaptureType type)
{
    switch (type) {
    case CaptureMeasurementReadout: return StartMeasurementReadout();
    case CaptureSignalReadout: return StartSignalReadout();
    case CaptureFreeRunning: return StartFreeRunning();
    case CaptureRepetitive: return StartRepetitive();
    case CaptureWaveform: return StartWaveform();
    case CaptureRawTimestamp: return StartRawTimestamp();
    case CaptureTotalize: return StartTotalize();
    default: return false;
    }
}

// --- texts ------------------------------------------------------------------------

std::string CounterModel::Describe() const
{
    return DescribeMeasurement(settings_, captureType_, functionTable_);
}

std::string CounterModel::FunctionUnitForDisplay() const
{
    if (captureType_ == CaptureWaveform)
        return std::string(functionTable_[17].unit);
    const MeasurementFunction* entry = CurrentFunction();
    return entry != nullptr ? std::string(entry->unit) : std::string("Error");
}

std::string CounterModel::NoSignalLine(const std::string& channelName)
{
    return "No signal, channel: " + channelName + "\n";
}

std::string CounterModel::FormatWithUnit(double value, const std::string& unit)
{
    char text[128];
    const char* u = unit.c_str();
    if (unit.empty() || (unit[0] != 'H' && unit[0] != 's' && unit[0] != 'V')) {
        std::snprintf(text, sizeof text, "%g %s", value, u);
        return text;
    }
    const double a = std::fabs(value);
    struct Range { double below; double scale; const char* prefix; };
    static const Range kRanges[] = {
        {1e-9, 1e12, "p"}, {1e-6, 1e9, "n"}, {1e-3, 1e6, "u"}, {1.0, 1e3, "m"},
        {1e3, 1.0, ""}, {1e6, 1e-3, "k"}, {1e9, 1e-6, "M"}, {1e12, 1e-9, "G"},
    };
    if (a < 1e-12) {
        std::snprintf(text, sizeof text, "%.6f %s", 0.0, u);
        return text;
    }
    for (const Range& range : kRanges) {
        if (a < range.below) {
            std::snprintf(text, sizeof text, "%.6f %s%s", value * range.scale, range.prefix, u);
            return text;
        }
    }
    std::snprintf(text, sizeof text, "%.6f %s", a, u);
    return text;
}
