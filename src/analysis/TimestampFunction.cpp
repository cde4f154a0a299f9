#include "analysis/TimestampFunction.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/StabilityEstimator.h"
#include "analysis/TimestampEvents.h"
#include "capture/CaptureHost.h"
#include "platform/MessageBox.h"

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

const char* const kPatterns[] = {"Event count (%s slope)", "Zero dead-time period (%s slope)",
                                 "Continuous positive pulse width", "Continuous negative pulse width",
                                 "ADEV", "MADEV"};

} // namespace

std::string TimestampFunction::FunctionName(int function, bool positiveSlope)
{
    if (function < 0 || function >= kFunctions)
        return std::string();
    char buf[64];
    std::snprintf(buf, sizeof buf, kPatterns[function], positiveSlope ? "positive" : "negative");
    return buf;
}

TimestampFunction::TimestampFunction() = default;
TimestampFunction::~TimestampFunction() = default;

bool TimestampFunction::Init(const std::string&, SourceData* raw)
{
    const bool ok = Analysis::Init(FunctionName(EventCount, true), raw);
    Select(EventCount, true);
    return ok;
}

void TimestampFunction::Select(int function, bool positiveSlope)
{
    if (function < 0 || function >= kFunctions)
        return;
    function_ = function;
    slope_ = positiveSlope;
    SetName(FunctionName(function, positiveSlope));
    SetxUnits("s");
    SetUnits(IsTimeSeries(function) ? "s" : "");
}

bool TimestampFunction::Analyze()
{
    SourceData* raw = GetParent();
    if (!raw || raw->GetnSamples() == 0)
        return false;
    const bool ok = Calculate();
    CalculateStatParams(-kLargest, kLargest);
    return ok;
}

bool TimestampFunction::CalculateStatParams(double lo, double hi)
{
    if (IsTimeSeries(function_))
        return Analysis::CalculateStatParams(lo, hi);
    SetStatistics(StatisticParameters());
    return false;
}

bool TimestampFunction::Calculate()
{
    SourceData* raw = GetParent();
    if (!raw)
        return false;
    const int function = function_;
    if (function == Adev || function == Madev)
        return CalculateStability(function == Madev);
    LockData();
    Reset();
    raw->StartRead();
    switch (function) {
    case EventCount: AppendEventCounts(*raw, slope_, *this); break;
    case Period: AppendZeroDeadTimePeriods(*raw, slope_, *this); break;
    default: AppendPulseWidths(*raw, function == PositivePulse, *this); break;
    }
    raw->StopRead();
    AdjustSizeTo();
    UnlockData();
    return true;
}

// The deviations run over m = 1 .. M at tau = m tau0, divided by the mean rate, the
// m values spread over the hardware threads; the frame's status bar shows how many are
// done. They are computed without this series' lock (graphs keep drawing meanwhile);
// only the refill at the end excludes readers.
bool TimestampFunction::CalculateStability(bool modified)
{
    SourceData* raw = GetParent();
    Reset();
    raw->StartRead();
    const std::size_t groups = raw->GetnSamples() / kTimestampGroupSize;
    if (groups < kMinGroups) {
        raw->StopRead();
        platform::ShowPlatformMessageBox("Not enough data available. Can not calculate function",
                                         platform::BoxButtons::Ok, platform::BoxIcon::Error);
        return false;
    }
    const StabilityEstimator estimator(GroupReferencePoints(*raw));
    raw->StopRead();

    CaptureHost* host = CaptureHost::Current();
    const std::size_t maxM = modified ? estimator.MadevMaxM() : estimator.AdevMaxM();
    if (host) {
        host->Msg("Calculating %s...", GetName().c_str());
        host->ProgressSetPos(0);
        host->ProgressShow(true);
        host->ProgressSetRange(0, int(maxM));
    }
    const double tau0 = estimator.Tau0();
    std::vector<StabilityEstimator::Result> results;
    const bool ok = estimator.Deviations(
        modified, maxM, results, [this] { return StopRequested(); },
        [host](std::size_t done) {
            if (host)
                host->ProgressSetPos(int(done));
        });
    std::vector<std::pair<double, double>> points;
    for (std::size_t m = 1; ok && m <= results.size(); ++m) {
        const StabilityEstimator::Result& r = results[m - 1];
        const double value = r.sigma / r.meanRate;
        if (r.valid && std::isfinite(value))
            points.emplace_back(double(m) * tau0, value);
    }
    if (host) {
        host->Msg("%s", "");
        host->ProgressSetPos(0);
        host->ProgressShow(false);
    }
    LockData();
    Reset();
    if (ok)
        for (const auto& [tau, sigma] : points)
            Add(tau, sigma, false);
    AdjustSizeTo();
    UnlockData();
    return ok;
}
