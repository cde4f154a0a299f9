#include "plotcore/StatisticParameters.h"

#include <algorithm>
#include <cmath>

#include "plotcore/SourceData.h"

namespace {

bool InBand(double y, double lo, double hi) { return y >= lo && y <= hi; }

// A power of two that brings magnitudes up to `largest` near 1: the moments of values
// so scaled neither overflow near the largest double nor underflow near the smallest.
// Scaling by a power of two is exact, so ordinary values give the same digits.
double ScaleFor(double largest)
{
    if (!(largest > 0) || !std::isfinite(largest))
        return 1.0;
    return std::ldexp(1.0, std::clamp(-std::ilogb(largest), -1000, 1000));
}

} // namespace

bool StatisticParameters::Calculate(const SourceData& s, std::size_t from, std::size_t to,
                                    double lo, double hi)
{
    Reset();
    to = std::min(to, s.GetnSamples());
    if (from >= to)
        return false;
    const bool removeDrift = !SourceData::IgnoreDriftRate.load(std::memory_order_relaxed);
    double yLow, yHigh;
    s.yMinMax(from, to, yLow, yHigh);
    const double ys = ScaleFor(std::fmax(std::fabs(yLow), std::fabs(yHigh)));
    const double xs = ScaleFor(std::fmax(std::fabs(s.xGlobalMinGet()), std::fabs(s.xGlobalMaxGet())));
    // Running moments of the scaled values about the first counted sample, so that a
    // small spread on a large value (a 10 MHz carrier) keeps its digits.
    double x0 = 0, y0 = 0;
    double meanX = 0, meanY = 0, mXX = 0, mYY = 0, mXY = 0;
    double sumDiff2 = 0, prev = 0;
    double mn = 0, mx = 0;
    std::size_t count = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double value = s.yGet(i);
        if (!InBand(value, lo, hi))
            continue;
        const double x = s.xGet(i) * xs, y = value * ys;
        if (count == 0) {
            x0 = x;
            y0 = y;
            mn = mx = value;
        } else {
            const double d = y - prev;
            sumDiff2 += d * d;
            mn = std::min(mn, value);
            mx = std::max(mx, value);
        }
        prev = y;
        ++count;
        const double dx = (x - x0) - meanX, dy = (y - y0) - meanY;
        meanX += dx / double(count);
        meanY += dy / double(count);
        mXX += dx * ((x - x0) - meanX);
        mYY += dy * ((y - y0) - meanY);
        mXY += dx * ((y - y0) - meanY);
    }
    if (count == 0)
        return false;
    valid = true;
    n = count;
    Mean = (y0 + meanY) / ys;
    Min = mn;
    Max = mx;
    Delta = mx - mn;
    if (count > 1) {
        double residual = mYY;
        double dof = double(count - 1);
        if (removeDrift && mXX > 0 && count > 2) {
            residual = std::max(0.0, mYY - mXY * mXY / mXX);
            dof = double(count - 2);
        }
        SDev = std::sqrt(std::max(0.0, residual) / dof) / ys;
        ADev = std::sqrt(sumDiff2 / (2.0 * double(count - 1))) / ys;
    }
    return true;
}

bool StatisticParameters::CalculateMinMax(const SourceData* s, double lo, double hi)
{
    return CalculateMinMax(s, lo, hi, 0, s ? s->GetnSamples() : 0);
}

bool StatisticParameters::CalculateMinMax(const SourceData* s, double lo, double hi,
                                          std::size_t from, std::size_t to)
{
    Reset();
    if (!s)
        return false;
    to = std::min(to, s->GetnSamples());
    if (from >= to)
        return false;
    double mn, mx;
    s->yMinMax(from, to, mn, mx);   // NaN values are not in the pyramid
    if (mn < lo || mx > hi) {
        // Some values lie outside the band: walk the samples.
        mn = INFINITY;
        mx = -INFINITY;
        for (std::size_t i = from; i < to; ++i) {
            const double y = s->yGet(i);
            if (InBand(y, lo, hi)) {
                mn = std::min(mn, y);
                mx = std::max(mx, y);
            }
        }
    }
    if (!(mn <= mx))
        return false;
    valid = true;
    Min = mn;
    Max = mx;
    Delta = mx - mn;
    return true;
}
