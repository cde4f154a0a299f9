#include "capture/RepetitiveProcedure.h"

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
#include <limits>

namespace {

constexpr int kPeriod = 1;
constexpr int kNoArmingChannel = 5;
constexpr LPARAM kArmingPage = 4;

// A sample count from a computed value: the integer part, 0 for anything not positive.
std::uint32_t ToCount(double value)
{
    if (!(value >= 0.0))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

} // namespace

RepetitiveProcedure::~RepetitiveProcedure()
{
    Abort();
    WaitFinished();
}

bool RepetitiveProcedure::CheckRequiredSettings()
{
    if (!CaptureProcedure::CheckRequiredSettings())
        return false;
    SettingsAccessor settings(model_);
    auto armed = [&settings] {
        int channel = kNoArmingChannel;
        settings.ArmingChannel(&channel, false);
        return settings.GetUseArming() != 0 && channel != kNoArmingChannel;
    };
    if (armed())
        return true;
    platform::ShowMessageBox("For this measuring External Arming is required.", "Invalid settings",
                             platform::BoxButtons::Ok, platform::BoxIcon::Information);
    ShowSettingsPage(kArmingPage);
    if (armed())
        return true;
    ReportSettingsNotSet();
    return false;
}

bool RepetitiveProcedure::PrepareParameters()
{
    SettingsAccessor settings(model_);
    int calculated = 0;
    int autoStop = 0;
    settings.RepCalculated(&calculated, false);
    settings.RepAutoStop(&autoStop, false);
    settings.RepStartTime(&startTime_, false);
    settings.RepTimeStep(&timeStep_, false);
    settings.RepSamples(&samples_, false);
    // A step of 0 would give no delays at all; the settings dialog stores 1 s for it.
    if (timeStep_ == 0.0)
        timeStep_ = 1.0;

    double stop = CalculateStopTime(autoStop != 0 && calculated != 4);
    resolution_ = model_->ArmDelayResolution();
    switch (calculated) {
    case 0:
        samples_ = ToCount((stop - startTime_) / timeStep_ + 1.0);
        break;
    case 3:
        // At least two samples span the window: from the first delay sent to the last grid
        // point within the stop, so that no delay sent passes the stop.
        if (samples_ < 2)
            samples_ = 2;
        timeStep_ = (GridFloor(stop) - DelayToSend(startTime_).value) / (samples_ - 1);
        break;
    case 4:
        stop = samples_ * timeStep_ + startTime_;
        break;
    default:
        break;
    }
    settings.RepStopTime(&stop, true);
    settings.RepTimeStep(&timeStep_, true);
    settings.RepSamples(&samples_, true);
    return true;
}

double RepetitiveProcedure::CalculateStopTime(bool automatic)
{
    SettingsAccessor settings(model_);
    double stop = 0.0;
    settings.RepStopTime(&stop, false);
    auto limited = [this](double value) {
        if (!LimitsStopTime())
            return value;
        return std::clamp(value, model_->ArmDelayLimit(true), model_->ArmDelayLimit(false));
    };
    if (!automatic)
        return limited(stop);

    Host().Msg("Calculate StopTime");
    const double resolution = model_->ArmDelayResolution();
    SetupPeriodMeasurement();
    int channel = kNoArmingChannel;
    settings.ArmingChannel(&channel, false);
    if (channel == 2)
        scpi_.SendFormatted(":INP2:LEV:AUTO ON");
    const double period = model_->ReadSingleValue(kPeriod, channel, ScpiSession::kInterfaceTimeout, abortRequested_);
    stop = 2.0 * period + startTime_;
    if (resolution > 0.0)
        stop = (stop / resolution + 0.5) * resolution;
    return limited(stop);
}

void RepetitiveProcedure::SetupPeriodMeasurement()
{
    scpi_.SendFormatted(":ARM:SOUR IMM;:ACQ:APER MIN");
}

double RepetitiveProcedure::RoundedDelay(double delay) const
{
    if (!(resolution_ > 0.0))
        return delay;
    return std::trunc(delay / resolution_ + 0.5) * resolution_;
}

double RepetitiveProcedure::GridFloor(double t) const
{
    if (!(resolution_ > 0.0))
        return t;
    // A quotient a rounding error below a whole number is that number.
    constexpr double kSlack = 1e-6;
    return std::floor(t / resolution_ + kSlack) * resolution_;
}

RepetitiveProcedure::ArmDelay RepetitiveProcedure::DelayToSend(double delay) const
{
    // The text reads back as exactly the rounded delay, so x is what the counter received.
    const double rounded = RoundedDelay(delay);
    return {ScpiNumber(rounded), rounded};
}

bool RepetitiveProcedure::FetchAndStore(double delay)
{
    char reply[256] = {};
    // The bytes before the terminator; an empty reply has none.
    const int length = scpi_.QueryInto(":FETC?", reply, sizeof reply);
    if (length == 0)
        return false;
    // A reply that is not a "#18" value gives NaN, which the host counts as skipped.
    const double value = DecodeHash18Value(reinterpret_cast<const unsigned char*>(reply), length);
    Host().SetDataUpdated(true);
    Host().AddSample(delay, value, false);
    Host().SetDataUpdated(false);
    return true;
}

void RepetitiveProcedure::ShowDelay(double delay)
{
    Host().Msg("Delay: %s", CounterModel::FormatWithUnit(delay, "s").c_str());
}

void RepetitiveProcedure::Measure()
{
    if (!scpi_.IsOpen())
        return;
    scpi_.EnableServiceRequest();
    scpi_.SendFormatted(":INP:LEV:AUTO ONCE");
    scpi_.SendFormatted("*SRE 32");
    scpi_.SendFormatted(":TRIG:COUN 1; :ARM:COUN 1");
    scpi_.SendFormatted(":FORMAT REAL");
    Host().ProgressSetRange(0, static_cast<int>(std::min<std::uint32_t>(samples_, INT_MAX)));
    double delay = startTime_;
    std::string last;   // the delay in force
    for (std::uint32_t i = 0; i < samples_ && !abortRequested_; ++i) {
        scpi_.QueryEventStatus();
        const ArmDelay sent = DelayToSend(delay);
        // The counter starts once the new delay has settled.
        if (sent.text != last)
            scpi_.SendFormatted(":ARM:DEL %s; *WAI; :INIT; *OPC", sent.text.c_str());
        else
            scpi_.SendFormatted(":INIT; *OPC");
        last = sent.text;
        if (AwaitCompletion())
            FetchAndStore(sent.value);
        delay += timeStep_;
        ShowDelay(delay);
        Host().ProgressSetPos(static_cast<int>(std::min<std::uint32_t>(i + 1, INT_MAX)));
        scpi_.QueryEventStatus();
    }
    scpi_.SendFormatted("*SRE 0");
}
