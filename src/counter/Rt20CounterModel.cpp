#include "counter/Rt20CounterModel.h"

#include "counter/MessageLine.h"
#include "counter/CaptureType.h"
#include "instrument/ScpiNumber.h"

namespace {

constexpr int kPause = 50;
constexpr int kBurst = 8;
constexpr int kPrf = 9;
constexpr int kVoltagePeakToPeak = 19;

const char* OnOff(bool on)
{
    return on ? "ON" : "OFF";
}

} // namespace

Rt20CounterModel::Rt20CounterModel(const CounterIdentity& identity, Procedures procedures)
    : CounterModel(identity, std::move(procedures))
{
    Rt20CounterModel::SetDefaultSettings();
}

void Rt20CounterModel::SetDefaultSettings()
{
    CounterModel::SetDefaultSettings();
    settings_.misc.referenceOscillator = 2;
}

int Rt20CounterModel::MaxSamples() const
{
    return settings_.misc.interpolatorCalibration ? 375000 : 750000;
}

bool Rt20CounterModel::SupportsCaptureType(::CaptureType type) const
{
    if (type == CaptureRawTimestamp) {
        const ProcedureSlot slot = SlotOfType(type);
        return procedures_[slot] != nullptr;
    }
    return CounterModel::SupportsCaptureType(type);
}

bool Rt20CounterModel::HasCapability(Capability capability) const
{
    switch (capability) {
    case Capability::InputC:
        return options_.code != CounterOptions::kNone;
    case Capability::InputAttenuation:
    case Capability::InputCoupling:
    case Capability::InputB:
    case Capability::InputBFilter:
    case Capability::Statistics:
    case Capability::HoldOff:
    case Capability::MinimalFrequency:
    case Capability::Reported11:
    case Capability::InputBInWaveform:
    case Capability::PacingTime:
    case Capability::SmartFrequency:
    case Capability::SmartTimeInterval:
    case Capability::InterpolatorCalibration:
    case Capability::StopArming:
    case Capability::OscillatorAuto:
        return true;
    default:
        return false;
    }
}

void Rt20CounterModel::ListFunctions(NameList& list) const
{
    list.clear();
    for (int index = 0; index <= 23; ++index) {
        if (index >= 12 && index <= 14)
            continue;
        list.emplace_back(std::string(functionTable_[index].name), index);
    }
    if (options_.code == CounterOptions::kHighFrequencyPrescaler)
        list.emplace_back(std::string(functionTable_[24].name), 24);
}

void Rt20CounterModel::ListArmingChannels(NameList& list) const
{
    list = {{"A", 1}, {"B", 2}, {"E", 4}};
}

void Rt20CounterModel::ListStatisticsFunctions(NameList& list) const
{
    CounterModel::ListStatisticsFunctions(list);
    list.emplace_back("Allan Dev.", 4);
}

double Rt20CounterModel::Limit(int number) const
{
    // 23 ... 45
    static constexpr LimitTable kLimits = {
        2e-8, 1000, 5, 50, 0.0025, 0.01, 1000, 1e-8, 2e-8, 2.0, 0, 0,
        2e-8, 2.0, 1, 65535, 1e-8, 1, 50000, 375000, 0, 0, 0};
    return LookUpLimit(kLimits, number);
}

std::optional<std::string> Rt20CounterModel::NextDelayModeName()
{
    return TimeDelayModeOnly();
}

void Rt20CounterModel::AfterIdentification()
{
    functionTable_[15].channels = 0xC0;   // Rise Time
    functionTable_[16].channels = 0xC0;   // Fall Time
    functionTable_[3].channels = 0xEE;    // Ratio
    functionTable_[1].channels = 0xE0;    // Period
    functionTable_[2].channels = 0xE0;    // Period Average
    functionTable_[10].channels = 0xCC;   // Time Interval
    if (options_.code == CounterOptions::kHighFrequencyPrescaler) {
        functionTable_[23].channels = 0xC0;   // Time Stamp
        functionTable_[1].channels = 0xC0;
    }
    CounterModel::AfterIdentification();
}

void Rt20CounterModel::SetMeasurementTime(double seconds)
{
    CounterModel::SetMeasurementTime(seconds);
    if (settings_.function != kBurst)
        return;
    scpi_.SendFormatted(":FREQ:BURS:APER %s", ScpiNumber(seconds).c_str());
    scpi_.Send(":FREQ:BURS:APER?");
    ReadBackInto(scpi_.Read(256), settings_.measurementTime);
}

void Rt20CounterModel::SendSingle() {}

void Rt20CounterModel::SetPacingTime(double seconds)
{
    settings_.pacingTime = seconds;
    const int selected = SelectedCaptureType();
    if (seconds > 0 && (selected == CaptureFreeRunning || selected == CaptureRawTimestamp)) {
        scpi_.SendFormatted(":TRIG:SOUR TIM; :TRIG:TIM %s", ScpiNumber(seconds).c_str());
        scpi_.Send(":TRIG:TIM?");
        ReadBackInto(scpi_.Read(256), settings_.pacingTime);
    } else {
        scpi_.Send(":TRIG:SOUR IMM");
    }
}

void Rt20CounterModel::SendCommonViaA() {}

void Rt20CounterModel::SendArming()
{
    SendStartArming();
    const ArmingSettings& arming = settings_.arming;
    int source = counter_channel::Immediate;
    if (arming.useArming || SelectedCaptureType() == CaptureTotalize)
        source = arming.stopSource;
    const char* word = "";
    switch (source) {
    case 1: word = "EXT1"; break;
    case 2: word = "EXT2"; break;
    case 4: word = "EXT4"; break;
    case 5: word = "IMM"; break;
    case 6: word = "TIM"; break;
    default: break;
    }
    scpi_.SendFormatted(":ARM:STOP:SOUR %s", word);
    scpi_.Send(arming.stopSlope ? ":ARM:STOP:SLOP NEG" : ":ARM:STOP:SLOP POS");
}

void Rt20CounterModel::SendHoldOff()
{
    if (settings_.function != kBurst && settings_.function != kPrf) {
        CounterModel::SendHoldOff();
        return;
    }
    if (!settings_.holdOff.useHoldOff) {
        scpi_.Send(":FREQ:BURS:SYNC:PER MIN");
        return;
    }
    scpi_.Send(":ACQ:HOFF OFF");
    scpi_.SendFormatted(":FREQ:BURS:SYNC:PER %s", ScpiNumber(settings_.holdOff.holdOffTime).c_str());
}

void Rt20CounterModel::SendMisc()
{
    static const char* const kRegression[] = {"AUTO", "ON", "OFF"};
    CounterModel::SendMisc();
    scpi_.Settle(kPause);
    const MiscSettings& misc = settings_.misc;
    const int smart = misc.smartFrequency;
    scpi_.SendFormatted(":FREQ:REGR %s", smart >= 0 && smart <= 2 ? kRegression[smart] : "");
    scpi_.SendFormatted(":TINT:AUTO %s", OnOff(misc.smartTimeInterval));
    scpi_.SendFormatted(":CAL:INT:AUTO %s", OnOff(misc.interpolatorCalibration));
    scpi_.Send(":SYST:LANG NATIVE");
}

void Rt20CounterModel::SendPrescaler()
{
    if (options_.code != CounterOptions::kHighFrequencyPrescaler)
        return;
    PrescalerSettings& prescaler = settings_.prescaler;
    scpi_.SendFormatted(":HF:ACQ %s", prescaler.manualAcquisition ? "OFF" : "ON");
    scpi_.Settle(kPause);
    scpi_.SendFormatted(":HF:FREQ:CENT %lf", prescaler.frequencyCenter);
    scpi_.Settle(kPause);
    const std::string reply = scpi_.Query(":HF:FREQ:CENT?", 256);
    scpi_.Settle(kPause);
    ReadBackInto(reply, prescaler.frequencyCenter);
}

void Rt20CounterModel::SendInternalFormat(int function, int useStatistics)
{
    const bool real = useStatistics || function == 6 || function == 7 || function == 11 || function == 17 ||
                      function == 18 || function == 19;
    scpi_.Send(real ? ":INT:FORM REAL" : ":INT:FORM PACK");
}

void Rt20CounterModel::SendTransferFormat()
{
    scpi_.Send(":FORM PACK;:FORMAT:TINF ON");
}

double Rt20CounterModel::ReadSingleValue(int function, int channel, int timeoutMs,
                                         const std::atomic<bool>& abortFlag)
{
    double result = 0.0;
    scpi_.SendFormatted(":FUNC '%s %d'", FunctionToken(function).c_str(), channel);
    scpi_.QueryEventStatus();
    scpi_.Settle(kPause);
    scpi_.Send("*ESE 1;*SRE 32;:ARM:COUN 1;:TRIG:COUN 1;:FORMAT ASC;:FORMAT:TINF OFF;:INIT;*OPC");
    scpi_.EnableServiceRequest();
    if (WaitForServiceRequest(timeoutMs, abortFlag))
        ReadBackInto(scpi_.Query("FETC?", 256), result);
    scpi_.Send("*SRE 0");
    return result;
}

std::string Rt20CounterModel::CheckSignal(int channel, const std::atomic<bool>& abortFlag)
{
    const std::string name = ChannelName(channel);
    if (MessageLine* line = MessageLine::Current())
        line->Msg("Check signal on %s", name.c_str());
    for (const char* command : {":ACQ:APER MIN", ":ARM:SOUR IMM", ":ACQ:HOFF OFF", ":CALC:AVER:STAT OFF"}) {
        scpi_.Send(command);
        scpi_.Settle(kPause);
    }
    bool present = false;
    if (channel == 1 || channel == 2) {
        if (channel == 1) {
            scpi_.Send(":INP:LEV:AUTO ON");
        } else {
            scpi_.Send(":INP2:LEV:AUTO ON");
            scpi_.Send(":INP2:COUP AC");
        }
        scpi_.Settle(kPause);
        present = ReadSingleValue(kVoltagePeakToPeak, channel, 25000, abortFlag) > 4 * VoltageResolution();
    } else {
        present = ReadSingleValue(0, channel, 25000, abortFlag) != 0.0;
    }
    return present ? std::string() : NoSignalLine(name);
}
