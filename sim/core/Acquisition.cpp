#include "sim/core/Acquisition.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace sim {
namespace {
constexpr double kVoltageScanTime = 2e-3; // a voltage measurement sweeps the level
constexpr double kStampSpacing = 5e-8;    // shortest time between two time stamps
const double kNever = std::numeric_limits<double>::infinity();

enum Function {
    kFreq = 0, kPer, kPerAver, kRatio, kPwid, kNwid, kPdut, kNdut, kBurst, kPrf, kTint, kPhase, kTotSst, kTotGat,
    kTotTim, kRise, kFall, kVoltMin, kVoltMax, kVoltPtp, kVoltRatio, kPslew, kNslew, kTstamp, kPower, kFreqBtb,
    kPerBtb, kTie, kTot, kStst
};

// The next representable time: "after t" at any magnitude of the simulated clock.
double Later(double t)
{
    return std::nextafter(t, std::numeric_limits<double>::infinity());
}

bool Usable(const Trigger& t)
{
    return t.signal && t.signal->Present() && t.triggers;
}

double PeakToPeak(const Trigger& t)
{
    return t.signal && t.signal->Present() ? t.signal->Maximum() - t.signal->Minimum() : 0.0;
}

} // namespace

void RunningStatistics::Add(double v)
{
    if (count > 0)
        sumSquaredSteps += (v - last) * (v - last);
    ++count;
    double d = v - mean;
    mean += d / static_cast<double>(count);
    m2 += d * (v - mean);
    minimum = std::min(minimum, v);
    maximum = std::max(maximum, v);
    last = v;
}

double RunningStatistics::StandardDeviation() const
{
    return count > 1 ? std::sqrt(m2 / static_cast<double>(count - 1)) : 0.0;
}

double RunningStatistics::AllanDeviation() const
{
    return count > 1 ? std::sqrt(sumSquaredSteps / (2.0 * static_cast<double>(count - 1))) : 0.0;
}

double Acquisition::ArmTime(double after) const
{
    double t = after;
    if (setup_.armInput) {
        if (!setup_.armInput->Present())
            return kNever;
        double mid = setup_.armInput->Settings().offset;
        t = setup_.armInput->LevelCrossingAtOrAfter(after, mid, setup_.armRising);
    }
    if (!std::isfinite(t))
        return kNever;
    return setup_.armDelayEvents > 0 ? AfterArmEvents(t) : t + setup_.armDelay;
}

double Acquisition::AfterArmEvents(double armed) const
{
    const InputSignal* in = setup_.armDelayInput;
    if (!in || !in->Present())
        return kNever;
    // The events come after the arming edge, even when it is an edge of the same input.
    std::int64_t k = in->FirstCrossingAtOrAfter(armed);
    while (in->CrossingTime(k) <= armed)
        k = in->NextEdge(k + 1);
    k = in->AdvanceEdges(k, setup_.armDelayEvents - 1);
    return Later(in->CrossingTime(k));
}

double Acquisition::StopArmTime(double after) const
{
    const InputSignal* in = setup_.stopInput;
    if (!in->Present())
        return kNever;
    // The first edge after the start: a gate armed by an edge of the stop input itself
    // ends at that input's next edge.
    return in->LevelCrossingAtOrAfter(Later(after), in->Settings().offset, setup_.stopRising);
}

bool Acquisition::MeasureBurst(double start)
{
    const Trigger& p = setup_.primary;
    if (!Usable(p))
        return false;
    const InputSignal& in = *p.signal;
    std::optional<std::int64_t> first = in.SyncedEdgeAtOrAfter(start, setup_.holdOff);
    if (!first)
        return false; // never synchronises: waits until aborted
    std::int64_t k1 = *first;
    double t1 = in.CrossingTime(k1);
    std::int64_t k2;
    double count;
    if (setup_.function == kBurst) {
        k2 = std::max(in.NextEdge(k1 + 1), in.FirstCrossingAtOrAfter(t1 + setup_.aperture));
        if (std::optional<std::int64_t> end = in.BurstEnd(k1))
            k2 = std::min(k2, *end);
        if (k2 <= k1)
            return false; // a burst of one edge has no frequency
        count = static_cast<double>(in.EdgesBetween(k1, k2));
    } else {
        double after = std::max(t1 + setup_.aperture, in.IdealCrossingTime(k1 + 1));
        std::optional<std::int64_t> next = in.SyncedEdgeAtOrAfter(after, setup_.holdOff);
        if (!next)
            return false;
        k2 = *next;
        count = static_cast<double>(in.SyncedEdgesBetween(k1, k2, setup_.holdOff));
    }
    double t2 = in.CrossingTime(k2);
    next_ = MeasuredSample{count / (t2 - t1), t1, 0.0};
    nextEnd_ = nextReady_ = t2;
    nextEndCrossing_ = k2;
    return true;
}

void Acquisition::Start(const AcquisitionSetup& setup, double now)
{
    setup_ = setup;
    setup_.armCount = std::max(1LL, setup.armCount);
    setup_.trigCount = std::max(1LL, setup.trigCount);
    running_ = true;
    total_ = setup_.armCount * setup_.trigCount;
    measured_ = 0;
    samples_.clear();
    stats_ = RunningStatistics{};
    haveLastEnd_ = false;
    haveFirst_ = false;
    crossings_ = 0;
    lastStamp_ = 0.0;
    nextValid_ = false;
    cycleStart_ = ArmTime(now);
    if (!std::isfinite(cycleStart_))
        return; // waits for an arming edge or delay event that never comes
    nextStart_ = cycleStart_;
    nextValid_ = ComputeNext();
}

bool Acquisition::MeasureCounting(double start)
{
    const Trigger& p = setup_.primary;
    if (!Usable(p))
        return false;
    const InputSignal& in = *p.signal;
    std::int64_t k1 = in.FirstCrossingAtOrAfter(start);
    long long j = measured_ % setup_.trigCount;
    if (haveLastEnd_ && j > 0 && setup_.deadTime == 0.0 && setup_.pacing == 0.0)
        k1 = lastEndCrossing_; // back to back: the end of one is the start of the next
    double t1 = in.CrossingTime(k1);
    // The stop edge follows the start crossing and the point the measurement started from
    // (the arming edge, the last stop edge): jitter may move a crossing before either.
    double gateEnd = setup_.stopInput ? StopArmTime(std::max(t1, start)) : t1 + setup_.aperture;
    if (!std::isfinite(gateEnd))
        return false;
    std::int64_t k2 = std::max(in.NextEdge(k1 + 1), in.FirstCrossingAtOrAfter(gateEnd));
    double t2 = in.CrossingTime(k2);
    double f = static_cast<double>(in.EdgesBetween(k1, k2)) / (t2 - t1);
    double v = f;
    switch (setup_.function) {
    case kPer: case kPerAver: case kPerBtb: v = 1.0 / f; break;
    case kRatio: {
        const Trigger& s = setup_.secondary;
        if (!Usable(s))
            return false;
        double n2 = static_cast<double>(
            s.signal->EdgesBetween(s.signal->FirstCrossingAtOrAfter(t1), s.signal->FirstCrossingAtOrAfter(t2)));
        if (n2 <= 0)
            n2 = (t2 - t1) * s.signal->Frequency(t1);
        v = f * (t2 - t1) / n2;
        break;
    }
    case kTie: {
        if (!haveFirst_) {
            firstCrossing_ = k1;
            haveFirst_ = true;
        }
        double ideal = in.CrossingTime(firstCrossing_) +
                       static_cast<double>(k1 - firstCrossing_) / in.Settings().carrier;
        v = t1 - ideal;
        break;
    }
    default: break;
    }
    next_ = MeasuredSample{v, t1, 0.0};
    nextEnd_ = std::max(t2, gateEnd);
    nextReady_ = t2;
    nextEndCrossing_ = k2;
    return true;
}

bool Acquisition::MeasureTimeStamp(double start)
{
    const Trigger& p = setup_.primary;
    if (!Usable(p))
        return false;
    const InputSignal& in = *p.signal;
    auto crossing = [&](double after, bool slope) { return in.LevelCrossingAtOrAfter(after, p.level, slope); };
    // Four events per group at the trigger level: an edge of the trigger slope k, the next
    // opposite edge, the edge of the trigger slope step crossings after k, its opposite
    // edge; step keeps the stamps apart. Edges of the trigger slope carry their count of
    // crossings since the start.
    long long inGroup = measured_ % 4;
    std::int64_t step = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(std::ceil(2.0 * kStampSpacing * in.Frequency(start))));
    double t;
    double count = 0.0;
    if (inGroup == 0) {
        t = haveFirst_ ? crossing(Later(lastStamp_), p.rising) : crossing(start, p.rising);
        ++crossings_;
        while (std::isfinite(t) && t < start) { // crossings passed since the last group
            t = crossing(Later(t), p.rising);
            ++crossings_;
        }
        haveFirst_ = true;
        count = static_cast<double>(crossings_);
    } else if (inGroup == 2) {
        t = lastStamp_;
        for (std::int64_t i = 0; i < step && std::isfinite(t); ++i)
            t = crossing(Later(t), p.rising);
        crossings_ += step;
        count = static_cast<double>(crossings_);
    } else {
        t = crossing(Later(lastStamp_), !p.rising);
    }
    if (!std::isfinite(t))
        return false;
    if (inGroup % 2 == 0)
        lastStamp_ = t; // the edge of the trigger slope
    next_ = MeasuredSample{count, t, 0.0};
    nextEnd_ = t + (inGroup == 3 ? kStampSpacing : 0.0);
    nextReady_ = t;
    nextEndCrossing_ = 0;
    return true;
}

bool Acquisition::ComputeNext()
{
    long long j = measured_ % setup_.trigCount; // index within the arming cycle
    double start = nextStart_;
    if (setup_.pacing > 0.0)
        start = std::max(start, cycleStart_ + static_cast<double>(j) * setup_.pacing);
    const bool measured = Measure(start);
    if (setup_.timeout > 0.0 && (!measured || nextReady_ > start + setup_.timeout)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        next_ = MeasuredSample{nan, start, nan};
        nextReady_ = nextEnd_ = start + setup_.timeout;
        return true;
    }
    return measured;
}

bool Acquisition::Measure(double start)
{
    const Trigger& p = setup_.primary;
    const Trigger& s = setup_.secondary;
    switch (setup_.function) {
    case kBurst: case kPrf:
        return MeasureBurst(start);
    case kFreq: case kPer: case kPerAver: case kRatio: case kFreqBtb: case kPerBtb: case kTie:
    case kPower:
        if (setup_.function == kPower) {
            if (!p.signal || !p.signal->Present())
                return false;
            double a = p.signal->Settings().amplitude;
            next_ = MeasuredSample{10.0 * std::log10(a * a / 2.0 / 50.0 / 1e-3), start, 0.0};
            nextEnd_ = nextReady_ = start + setup_.aperture;
            return true;
        }
        return MeasureCounting(start);
    case kTstamp:
    case kStst:
        if (setup_.function == kTstamp)
            return MeasureTimeStamp(start);
        if (!Usable(p))
            return false;
        next_ = MeasuredSample{0.0, p.signal->LevelCrossingAtOrAfter(start, p.level, p.rising), 0.0};
        nextEnd_ = nextReady_ = next_.stamp + kStampSpacing;
        return std::isfinite(next_.stamp);
    case kPwid: case kNwid: case kPdut: case kNdut: case kRise: case kFall: case kPslew: case kNslew: {
        if (!Usable(p))
            return false;
        const InputSignal& in = *p.signal;
        double mid = in.Settings().offset;
        bool positive = setup_.function == kPwid || setup_.function == kPdut;
        double t1 = in.LevelCrossingAtOrAfter(start, mid, positive || setup_.function == kRise ||
                                                              setup_.function == kPslew);
        double period = 1.0 / in.Frequency(t1);
        double high = in.HighFraction() * period;
        double v = 0.0;
        switch (setup_.function) {
        case kPwid: v = high; break;
        case kNwid: v = period - high; break;
        case kPdut: v = high / period; break;
        case kNdut: v = 1.0 - high / period; break;
        case kRise: case kFall: v = in.EdgeTime(t1); break;
        default: { // slew rates at the mid level
            double slew = 0.8 * 2.0 * in.Amplitude(t1) / in.EdgeTime(t1);
            v = setup_.function == kPslew ? slew : -slew;
        }
        }
        next_ = MeasuredSample{v, t1, 0.0};
        nextEnd_ = nextReady_ = t1 + period;
        return std::isfinite(t1);
    }
    case kTint: case kPhase: {
        if (!Usable(p) || !Usable(s))
            return false;
        double t1 = p.signal->LevelCrossingAtOrAfter(start, p.level, p.rising);
        // The stop comes after the start, and no sooner than the hold-off.
        double stopAfter = std::max(Later(t1), t1 + setup_.holdOff);
        const InputSignal* events = setup_.holdOffInput;
        if (setup_.holdOffEvents > 0 && std::isfinite(t1)) {
            if (!events || !events->Present())
                return false; // the events never come
            std::int64_t k = events->AdvanceEdges(events->FirstCrossingAtOrAfter(t1), setup_.holdOffEvents - 1);
            stopAfter = std::max(stopAfter, Later(events->CrossingTime(k)));
        }
        double t2 = s.signal->LevelCrossingAtOrAfter(stopAfter, s.level, s.rising);
        if (!std::isfinite(t1) || !std::isfinite(t2))
            return false;
        double v = t2 - t1;
        if (setup_.function == kPhase)
            v = std::fmod(360.0 * v * p.signal->Frequency(t1), 360.0);
        next_ = MeasuredSample{v, t1, 0.0};
        nextEnd_ = nextReady_ = t2;
        return true;
    }
    case kVoltMin: case kVoltMax: case kVoltPtp: case kVoltRatio: {
        double hi = p.signal && p.signal->Present() ? p.signal->Maximum() : 0.0;
        double lo = p.signal && p.signal->Present() ? p.signal->Minimum() : 0.0;
        double v = setup_.function == kVoltMax ? hi : setup_.function == kVoltMin ? lo : hi - lo;
        if (setup_.function == kVoltRatio) {
            double other = PeakToPeak(s);
            if (other <= 0.0 || v <= 0.0)
                return false;
            v = 20.0 * std::log10(v / other);
        }
        next_ = MeasuredSample{v, start, 0.0};
        nextEnd_ = start + setup_.aperture + kVoltageScanTime;
        nextReady_ = nextEnd_;
        return true;
    }
    case kTotSst: case kTotGat: case kTotTim: case kTot: {
        double end = setup_.stopInput ? StopArmTime(start)
                                      : start + (setup_.gate > 0.0 ? setup_.gate : setup_.aperture);
        if (!std::isfinite(end))
            return false;
        auto count = [&](const Trigger& t) {
            if (!Usable(t))
                return 0.0;
            const InputSignal& in = *t.signal;
            return static_cast<double>(in.EdgesBetween(in.FirstCrossingAtOrAfter(start), in.FirstCrossingAtOrAfter(end)));
        };
        next_ = MeasuredSample{count(p), start, count(s)};
        nextEnd_ = nextReady_ = end;
        return true;
    }
    default:
        return false;
    }
}

double Acquisition::NextEventTime() const
{
    return running_ && nextValid_ ? nextReady_ : kNever;
}

void Acquisition::Advance(double now)
{
    while (running_ && nextValid_ && nextReady_ <= now) {
        samples_.push_back(next_);
        if (!std::isnan(next_.value))
            stats_.Add(next_.value);
        hasLast_ = true;
        lastValue_ = next_.value;
        ++measured_;
        haveLastEnd_ = true;
        lastEndCrossing_ = nextEndCrossing_;
        nextStart_ = nextEnd_ + setup_.deadTime;
        if (measured_ >= total_) {
            running_ = false;
            break;
        }
        if (measured_ % setup_.trigCount == 0) { // next arming cycle
            haveLastEnd_ = false;
            cycleStart_ = ArmTime(nextStart_);
            nextStart_ = cycleStart_;
            if (!std::isfinite(cycleStart_)) {
                nextValid_ = false;
                break;
            }
        }
        nextValid_ = ComputeNext();
    }
}

} // namespace sim
