#include "capture/SignalReadoutProcedure.h"

#include "capture/BlockDecoders.h"
#include "capture/CaptureHost.h"
#include "capture/CaptureIo.h"
#include "counter/CaptureType.h"
#include "capture/ReadoutDialogs.h"
#include "counter/CounterModel.h"
#include "instrument/ScpiNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace {

constexpr int kPeriod = 1;
constexpr int kPulseWidth = 4;
constexpr int kVoltageMin = 17;
constexpr int kVoltageMax = 18;
constexpr int kVoltagePeakToPeak = 19;
constexpr int kPause = 50;
constexpr std::size_t kPieceEvents = 250;
constexpr int kPieceBuffer = 4032;
constexpr const char* kNoData = "No Data";
constexpr const char* kNoSignal = "No Signal";

} // namespace

SignalReadoutProcedure::~SignalReadoutProcedure()
{
    Abort();
    WaitFinished();
}

void SignalReadoutProcedure::CallOnUi(WPARAM)
{
    if (ReadoutDialogs* dialogs = InstalledReadoutDialogs())
        dialogs->ShowSignalReadout(*this);
    else
        Abort();   // nothing can show the results
}

void SignalReadoutProcedure::Run()
{
    if (!abortRequested_) {
        Host().Msg("Starting Signal Readout...");
        Measure();
    }
    Host().Msg("Done");
    Host().PostToFrame(UM_CAPTURE_FINISHED, 0, 0);
    if (panel_.IsOpen())
        panel_.SetEnabled(kUpdateButton, model_->SupportsCaptureType(CaptureRawTimestamp));
}

bool SignalReadoutProcedure::Offers(int function) const
{
    CounterModel::NameList list;
    model_->ListFunctions(list);
    return std::any_of(list.begin(), list.end(), [function](const auto& entry) { return entry.second == function; });
}

void SignalReadoutProcedure::Measure()
{
    if (!panel_.IsOpen()) {
        std::map<int, std::string> texts;
        for (const Column& column : kColumns) {
            texts[column.carrier] = kNoData;
            texts[column.modulationFrequency] = kNoData;
            texts[column.modulationDepth] = kNoData;
        }
        panel_.Reset(std::move(texts), {kUpdateButton});
        voltMinAvailable_ = Offers(kVoltageMin);
        voltMaxAvailable_ = Offers(kVoltageMax);
        voltPPAvailable_ = Offers(kVoltagePeakToPeak);
        Host().PostToFrame(UM_CALL_ON_UI, 0, AsMessageParameter());
        if (!panel_.WaitOpen(abortRequested_))
            return;
    }
    Host().Msg("Signal Readout...");
    const bool hasInputB = model_->HasCapability(Capability::InputB);
    if (panel_.IsEnabled(kUpdateButton)) {
        panel_.SetEnabled(kUpdateButton, false);
        for (const Column& column : kColumns) {
            panel_.SetText(column.carrier, kNoData);
            panel_.SetText(column.modulationFrequency, kNoData);
            panel_.SetText(column.modulationDepth, kNoData);
        }
        AnalyseModulation(1, kColumns[0]);
        if (hasInputB && !abortRequested_)
            AnalyseModulation(2, kColumns[1]);
    } else {
        scpi_.SendFormatted(":ACQ:APER 1E-3;:AVER:STAT ON;:ARM:SOUR IMM;:ACQ:HOFF:STATE OFF;:CALC:AVER OFF");
        Host().Msg("Signal Readout A...");
        if (CheckSignal(1).empty())
            ReadChannel(1, kColumns[0]);
        else
            ShowNoSignal(kColumns[0]);
        Host().Msg("Signal Readout B...");
        if (hasInputB && !abortRequested_ && CheckSignal(2).empty())
            ReadChannel(2, kColumns[1]);
        else
            ShowNoSignal(kColumns[1]);
    }
    model_->SendAllSettings();
}

void SignalReadoutProcedure::ShowNoSignal(const Column& column)
{
    for (int control : {column.period, column.pulseWidth, column.voltMax, column.voltMin, column.voltPeakToPeak})
        panel_.SetText(control, kNoSignal);
}

void SignalReadoutProcedure::ReadChannel(int channel, const Column& column)
{
    auto read = [&](int function, int control, const char* unit, bool available) {
        if (!available) {
            panel_.SetText(control, "Not available");
            return;
        }
        const double value = model_->ReadSingleValue(function, channel, kTimeLimitMs, abortRequested_);
        if (!abortRequested_)
            panel_.SetText(control, CounterModel::FormatWithUnit(value, unit));
    };
    read(kPeriod, column.period, "s", true);
    read(kPulseWidth, column.pulseWidth, "s", true);
    read(kVoltageMax, column.voltMax, "V", voltMaxAvailable_);
    read(kVoltageMin, column.voltMin, "V", voltMinAvailable_);
    read(kVoltagePeakToPeak, column.voltPeakToPeak, "V", voltPPAvailable_);
}

void SignalReadoutProcedure::AnalyseModulation(int channel, const Column& column)
{
    double carrier = 0.0;
    double modulation = 0.0;
    double depth = 0.0;
    if (!AnalyseChannel(channel, carrier, modulation, depth) || abortRequested_)
        return;
    panel_.SetText(column.carrier, CounterModel::FormatWithUnit(carrier, "Hz"));
    panel_.SetText(column.modulationFrequency, CounterModel::FormatWithUnit(modulation, "Hz"));
    char text[64];
    std::snprintf(text, sizeof text, "%.0lf%%", depth * 100.0);
    panel_.SetText(column.modulationDepth, text);
}

bool SignalReadoutProcedure::AnalyseChannel(int channel, double& carrierFrequency, double& modulationFrequency,
                                            double& depth)
{
    // 1. The voltage range.
    const double vmax = model_->ReadSingleValue(kVoltageMax, channel, kTimeLimitMs, abortRequested_);
    if (abortRequested_)
        return false;
    const double vmin = model_->ReadSingleValue(kVoltageMin, channel, kTimeLimitMs, abortRequested_);
    if (abortRequested_)
        return false;
    const double minimum = 3.0 * model_->VoltageResolution();
    if (!(std::fabs(vmax) >= minimum) || !(std::fabs(vmin) >= minimum))
        return false;
    // 2. The middle level and the level step.
    const double mid = (vmax + vmin) / 2.0;
    const double step = std::max((vmax - mid) * 0.05, minimum);
    // 3. The carrier period at the middle level.
    scpi_.SendFormatted(":AVER:STAT ON;:ARM:SOUR IMM;:ACQ:HOFF:STATE OFF;:CALC:AVER OFF");
    scpi_.SendFormatted(":INP%d:LEV:AUTO OFF", channel);
    scpi_.SendFormatted(":INP%d:LEV %s", channel, ScpiNumber(mid).c_str());
    scpi_.SendFormatted(":ACQ:APER %s", ScpiNumber(0.01).c_str());
    const double carrierPeriod = model_->ReadSingleValue(kPeriod, channel, kTimeLimitMs, abortRequested_);
    if (abortRequested_ || !(carrierPeriod >= std::numeric_limits<double>::min()))
        return false;
    // 4. Time stamping; from here on the channel ends with ":ABORT".
    scpi_.SendFormatted(":INP2:COMM 0");
    scpi_.SendFormatted(":ACQ:APER MIN;:AVER:STAT OFF;:ARM:SOUR IMM;:ACQ:HOFF:STATE OFF;:CALC:AVER OFF");
    scpi_.SendFormatted(":INP%d:LEV:AUTO OFF", channel);
    if (channel == 1) {
        scpi_.SendFormatted(":INP:HYST:AUTO OFF");
        scpi_.SendFormatted(":INP:HYST MIN");
    }
    scpi_.SendFormatted(":INT:FORM PACK");
    scpi_.SendFormatted(":FORM:FIXED OFF; :FORM PACK; :FORM:TINF ON");
    struct AbortOnExit {
        ~AbortOnExit() { Session().Send(":ABORT"); }
    } abortOnExit;

    // 6. The reference period: every carrier cycle crosses the middle level.
    BurstPeriods periods;
    if (!Burst(channel, mid, 128, periods))
        return false;
    const double reference = periods.max + periods.sdev;
    // 7. The modulation period: near the top only the cycles around the envelope's
    // peaks cross, so the periods show one long gap per modulation cycle.
    double modulationPeriod = 0.0;
    for (long long n = 32;; n *= 2) {
        if (abortRequested_ || !Burst(channel, vmax - step, n, periods))
            return false;
        if (!(periods.max > 2.0 * periods.mean && periods.sdev > periods.mean && periods.mean > 1.5 * reference))
            continue;
        const SampleRecord* first = nullptr;
        const SampleRecord* second = nullptr;
        for (const SampleRecord& p : periods.points) {
            if (!(p.y > 0.7 * periods.max))
                continue;
            if (first == nullptr) {
                first = &p;
            } else {
                second = &p;
                break;
            }
        }
        if (second != nullptr) {
            modulationPeriod = second->x - first->x;
            break;
        }
    }
    if (!(modulationPeriod > 0.0))
        return false;
    // 8. The highest level that every carrier cycle still crosses; a burst that did not
    // measure tells nothing about its level and ends the channel.
    const double cycles = std::trunc(modulationPeriod / reference);
    const long long testEvents = cycles >= 1e15 ? static_cast<long long>(2e15) : 2 * static_cast<long long>(cycles);
    double level = mid + step;
    while (!abortRequested_ && level < vmax) {
        if (!Burst(channel, level, testEvents, periods))
            return false;
        level += step;
        if (periods.max > 1.5 * periods.mean)
            break;
    }
    if (abortRequested_)
        return false;
    const double lt = level - 1.5 * step;
    carrierFrequency = 1.0 / carrierPeriod;
    modulationFrequency = 1.0 / modulationPeriod;
    depth = (vmax - lt) / (lt + vmax);
    return true;
}

bool SignalReadoutProcedure::Burst(int channel, double level, long long n, BurstPeriods& periods)
{
    // The counter holds at most MaxSamples events; a larger burst cannot succeed.
    const int capacity = model_->MaxSamples();
    if (!scpi_.IsOpen() || n <= 0 || (capacity > 0 && n > capacity) || n > std::numeric_limits<int>::max())
        return false;
    scpi_.ClearServiceRequests(kPause);
    scpi_.SendFormatted(":INP%d:LEV %s", channel, ScpiNumber(level).c_str());
    scpi_.Settle(kPause);
    scpi_.SendFormatted(":FUNC 'TSTA %d'", channel);
    scpi_.Settle(kPause);
    scpi_.SendFormatted(":ARM:COUN 1;:TRIG:COUN %d;*ESE 1;*SRE 32;:INIT;*OPC", static_cast<int>(n));
    scpi_.EnableServiceRequest();
    scpi_.Pause(kPause);
    const bool complete = scpi_.AwaitOperationComplete(kTimeLimitMs, abortRequested_);
    scpi_.SendFormatted("*SRE 0");
    if (!complete)
        return false;

    events_.clear();
    std::vector<char> buffer(kPieceBuffer, '\0');
    for (long long remaining = n; remaining > 0;) {
        if (abortRequested_)
            return false;
        const std::size_t k = static_cast<std::size_t>(std::min<long long>(remaining, kPieceEvents));
        scpi_.SendFormatted(":FETC:ARR? %d", static_cast<int>(k));
        const int length = scpi_.ReadInto(buffer.data(), kPieceBuffer);
        const auto decoded =
            DecodeTimestampBlock(reinterpret_cast<const unsigned char*>(buffer.data()), length, piece_);
        if (!decoded || *decoded != k)
            return false;
        events_.insert(events_.end(), piece_.begin(), piece_.end());
        remaining -= static_cast<long long>(k);
    }
    if (abortRequested_)
        return false;
    periods = TriggerSlopePeriods(events_);
    return !periods.points.empty();
}
