#include "analysis/HistogramBins.h"

#include <algorithm>
#include <cmath>

#include "plotcore/SourceData.h"

namespace {

// 1, or 0.5 where the range is wider than the largest double: values and range are
// then taken in halves (exact), and the widths are the halves' widths doubled.
double RangeScale(double low, double high)
{
    return std::isfinite(high - low) ? 1.0 : 0.5;
}

} // namespace

HistogramBins CountIntoBins(const SourceData& series, std::size_t from, std::size_t to,
                            double low, double high, unsigned nBins)
{
    HistogramBins bins;
    bins.counts.assign(nBins, 0.0);
    to = std::min(to, series.GetnSamples());
    const double s = RangeScale(low, high);
    const double range = std::fabs(high * s - low * s);
    const double width = range / (double(nBins) - 1e-8);
    for (std::size_t i = from; i < to; ++i) {
        const double y = series.yGet(i);
        if (!(low <= y && y <= high))
            continue;
        const double b = range == 0 ? 0.0 : std::floor((y * s - low * s) / width);
        if (b >= 0 && b < double(nBins))
            bins.counts[std::size_t(b)] += 1;
        ++bins.counted;
    }
    return bins;
}

void AppendHistogramBars(SourceData& out, const HistogramBins& bins, double low, double high,
                         bool percentPerBin)
{
    const std::size_t n = bins.counts.size();
    if (n == 0)
        return;
    const double s = RangeScale(low, high);
    const double w = std::fabs(high * s - low * s) / double(n) / s;
    for (std::size_t b = 0; b < n; ++b) {
        double v = bins.counts[b];
        if (percentPerBin && bins.counted != 0)
            v = v / double(bins.counted) * 100.0;
        const double left = low + double(b) * w;
        out.Add(left, v, false);
        out.Add(left + w, v, false);
    }
}
