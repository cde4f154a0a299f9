#include "capture/WaveformProcedure.h"

#include "capture/BlockDecoders.h"
#include "capture/CaptureHost.h"
#include "capture/CaptureIo.h"
#include "counter/SettingsAccessor.h"
#include "counter/CounterModel.h"
#include "instrument/ScpiNumber.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kPeriod = 1;
constexpr int kVoltageMin = 17;
constexpr int kVoltageMax = 18;

int ToProgress(double microvolts)
{
    if (!(microvolts > 0.0))
        return 0;
    return microvolts >= INT_MAX ? INT_MAX : static_cast<int>(microvolts);
}

} // namespace

WaveformProcedure::~WaveformProcedure()
{
    Abort();
    WaitFinished();
}

bool WaveformProcedure::CheckRequiredSettings()
{
    SettingsAccessor settings(model_);
    settings.InputChannel(1, &channel_, false);
    settings.WaveTimeResolution(&timeResolution_, false);
    const double r = model_->HoldOffResolution();
    const double minHoldOff = model_->HoldOffTimeLimit(true);
    if (r > 0.0)
        timeResolution_ = std::floor((timeResolution_ + 0.5 * r) / r) * r;
    if (!(timeResolution_ >= minHoldOff))
        timeResolution_ = minHoldOff;
    settings.WaveStartTime(&startTime_, false);
    settings.WaveAutoStop(&autoStop_, false);
    settings.WaveStopTime(&stopTime_, false);
    const double maxHoldOff = model_->HoldOffTimeLimit(false);
    if (startTime_ > maxHoldOff) {
        platform::ShowMessageBoxF("Settings error", platform::BoxButtons::Ok, platform::BoxIcon::Error,
                                  "Start time: %g s\nmust be less then\nMaximum HoldOff time: %g s", startTime_,
                                  maxHoldOff);
        return false;
    }
    if (!autoStop_ && stopTime_ < startTime_) {
        platform::ShowMessageBoxF("Settings error", platform::BoxButtons::Ok, platform::BoxIcon::Error,
                                  "Stop time: %g s\nmust be greater then\nStartTime: %g s", stopTime_, startTime_);
        return false;
    }
    return true;
}

bool WaveformProcedure::CheckSignals()
{
    SettingsAccessor settings(model_);
    int channel = 1;
    settings.InputChannel(1, &channel, false);
    std::string text;
    if (ChecksChannelOneAlways()) {
        text += CheckSignal(1);
        if (channel == 2 && !abortRequested_)
            text += CheckSignal(2);
    } else {
        text += CheckSignal(channel);
    }
    return ConfirmSignals(text);
}

void WaveformProcedure::CalculateStopTime()
{
    if (!autoStop_) {
        SettingsAccessor(model_).WaveStopTime(&stopTime_, false);
        return;
    }
    Host().Msg("Calculate StopTime");
    double period = model_->ReadSingleValue(kPeriod, channel_, ScpiSession::kInterfaceTimeout, abortRequested_);
    if (abortRequested_ || !CheckReading(period))
        return;
    const double minHoldOff = model_->HoldOffTimeLimit(true);
    if (!(period >= minHoldOff)) {
        platform::ShowMessageBoxF("Setup Error", platform::BoxButtons::Ok, platform::BoxIcon::Information,
                                  "Period of signal on Channel %s is: %g s.\nit is short for StopTime calculation.\n"
                                  "For this will use HoldOff minimal delay time: %g s.",
                                  model_->ChannelName(channel_).c_str(), period, minHoldOff);
        period = minHoldOff;
    }
    stopTime_ = std::min(2.0 * period + startTime_, model_->HoldOffTimeLimit(false));
    SettingsAccessor(model_).WaveStopTime(&stopTime_, true);
}

void WaveformProcedure::CalculateVoltParams()
{
    Host().Msg("Calculate VoltParams");
    voltMin_ = model_->ReadSingleValue(kVoltageMin, channel_, ScpiSession::kInterfaceTimeout, abortRequested_);
    voltMax_ = model_->ReadSingleValue(kVoltageMax, channel_, ScpiSession::kInterfaceTimeout, abortRequested_);
    if (abortRequested_ || !CheckReading(voltMin_) || !CheckReading(voltMax_))
        return;
    attenuation_ = voltMax_ > model_->TriggerLevelMaxX1() ? 10 : 1;
    levelResolution_ = model_->VoltageResolution() * attenuation_;
    SettingsAccessor settings(model_);
    settings.WaveAutoVolt(&autoVolt_, false);
    if (autoVolt_) {
        voltResolution_ = std::max((voltMax_ - voltMin_) * 0.02, levelResolution_);
        settings.WaveVoltResolution(&voltResolution_, true);
    } else {
        settings.WaveVoltResolution(&voltResolution_, false);
    }
}

bool WaveformProcedure::CheckReading(double value)
{
    if (LinkFailed()) {   // the reading is none; the link's error is the message
        abortRequested_ = true;
        return false;
    }
    if (IsValidReading(value))
        return true;
    platform::ShowMessageBox(CounterModel::NoSignalLine(model_->ChannelName(channel_)), "Setup Error",
                             platform::BoxButtons::Ok, platform::BoxIcon::Error);
    abortRequested_ = true;
    return false;
}

void WaveformProcedure::SetupCounter()
{
    scpi_.SendFormatted(":ARM:SOUR IMM");
    scpi_.SendFormatted(":ACQ:HOFF OFF;:CALC:AVER:STAT OFF;:ACQ:APER MIN;");
    scpi_.SendFormatted(":INP:LEV:AUTO OFF;:INP2:LEV:AUTO OFF");
    const double timeout =
        std::clamp(stopTime_, model_->MeasurementTimeoutLimit(true), model_->MeasurementTimeoutLimit(false));
    scpi_.SendFormatted(":SYST:TOUT ON; TOUT:TIME %s", ScpiNumber(timeout).c_str());
    const char* input = channel_ == 2 ? ":INP2" : ":INP";
    scpi_.SendFormatted("%s:ATT %u", input, attenuation_);
    const double mid = std::trunc((voltMax_ + voltMin_) / voltResolution_ * 0.5) * voltResolution_;
    scpi_.SendFormatted("%s:LEV %s", input, ScpiNumber(mid).c_str());
}

void WaveformProcedure::Measure()
{
    sentSlope_.clear();
    sentLevel_.clear();
    CalculateStopTime();
    if (abortRequested_)
        return;
    CalculateVoltParams();
    if (abortRequested_)
        return;
    Host().PresetAxes(0.0, stopTime_, voltMin_, voltMax_);
    // Levels lie on the grid of the counter's level resolution; a volt resolution
    // finer than one grid step would sweep the same level again.
    if (!(levelResolution_ > 0.0))
        return;
    voltResolution_ = std::max(voltResolution_, levelResolution_);
    SetupCounter();

    const double fine =
        std::max(levelResolution_, std::floor(0.2 * voltResolution_ / levelResolution_) * levelResolution_);
    const double top = std::floor(voltMax_ / voltResolution_ + 0.5) * voltResolution_;
    Host().ProgressSetRange(0, ToProgress((voltMax_ - voltMin_) * 1e6));
    double level = top;
    auto scan = [&] {
        if (abortRequested_)
            return false;
        ScanLevel(level, 0);
        if (abortRequested_)
            return false;
        ScanLevel(level, 1);
        Host().ProgressSetPos(ToProgress((top - level) * 1e6));
        return true;
    };
    // Five times finer within two volt resolutions of either extreme.
    for (; level > voltMax_ - 2 * voltResolution_; level -= fine)
        if (!scan())
            return;
    for (; level > voltMin_ + 2 * voltResolution_; level -= voltResolution_)
        if (!scan())
            return;
    for (; level >= voltMin_; level -= fine)
        if (!scan())
            return;
}

void WaveformProcedure::ScanLevel(double level, int slope)
{
    if (!scpi_.IsOpen())
        return;
    const double q = std::floor(level / levelResolution_ + 0.5) * levelResolution_;
    const double h = model_->HysteresisOffset();
    const double trigger = slope == 0 ? q + h * levelResolution_ : q - h * levelResolution_;
    const char* input = channel_ == 1 ? ":INP2" : ":INP";
    const std::string slopeText = std::string(input) + ":SLOP " + (slope == 0 ? "POS" : "NEG");
    const std::string levelCommand = std::string(input) + ":LEV " + ScpiNumber(trigger);
    if (slopeText != sentSlope_)
        scpi_.Send(slopeText.c_str());
    if (levelCommand != sentLevel_)
        scpi_.Send(levelCommand.c_str());
    sentSlope_ = slopeText;
    sentLevel_ = levelCommand;

    const double resolution = model_->HoldOffResolution();
    const double minHoldOff = model_->HoldOffTimeLimit(true);
    const std::string levelText = CounterModel::FormatWithUnit(q, "V");
    double t = startTime_;
    bool holdOffOn = false;
    while (t <= stopTime_ && !abortRequested_) {
        SetHoldOff(t, resolution, holdOffOn);
        scpi_.Settle(0);   // no fixed pause where the counter does not answer
        char reply[128] = {};
        const int length = scpi_.QueryInto(":READ?", reply, sizeof reply);
        const double ti = ParseValue(reinterpret_cast<const unsigned char*>(reply), static_cast<std::size_t>(length));
        Host().Msg("TINT: %09.7f s    V: %s", ti, levelText.c_str());
        if (std::isnan(ti) || ti == 0.0 || ti > stopTime_)
            break;
        StoreSample(ti, q, slope);
        double next = std::ceil(ti / timeResolution_) * timeResolution_;
        if (next == ti)
            next += timeResolution_;
        if (next < minHoldOff)
            next = minHoldOff;
        // A reading before the current hold-off would scan the same place again.
        if (!(next > t))
            next = t + timeResolution_;
        t = next;
    }
    scpi_.SendFormatted(":ACQ:HOFF OFF");
}

void WaveformProcedure::SetHoldOff(double time, double resolution, bool& holdOffOn)
{
    if (time >= resolution) {
        if (!holdOffOn) {
            scpi_.SendFormatted(":ACQ:HOFF ON");
            holdOffOn = true;
        }
        scpi_.SendFormatted(":ACQ:HOFF:TIME %s", ScpiNumber(time).c_str());
    } else if (holdOffOn) {
        scpi_.SendFormatted(":ACQ:HOFF OFF");
        holdOffOn = false;
    }
}

double WaveformProcedure::ParseValue(const unsigned char* reply, std::size_t length)
{
    return DecodeHash18Value(reply, length);
}

void WaveformProcedure::StoreSample(double interval, double level, int slope)
{
    Host().SetDataUpdated(true);
    Host().AddSample(interval, level, slope == 0);
    Host().SetDataUpdated(false);
}
