#include "plotcore/AxisTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plotcore/AxisData.h"
#include "plotcore/FormatUnitValue.h"

namespace {

// The span is taken in halves (exact), so a range wider than the largest double gets
// its steps too.
double NiceStep(double lo, double hi, int maxTicks)
{
    const double raw = (hi * 0.5 - lo * 0.5) / std::max(1, maxTicks - 1) * 2;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * p >= raw)
            return f * p;
    return 10.0 * p;
}

// Labels of magnitudes from this on are written with an exponent.
constexpr double kExponentFrom = 1e7;

// v with `decimals` decimals, or with an exponent and as many mantissa decimals.
std::string Label(double v, int decimals, bool withExponent)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, withExponent ? "%.*e" : "%.*f", decimals, v + 0.0);
    std::string s = buf;
    if (s == "-0" || s.rfind("-0.", 0) == 0) {
        // A tick at zero printed from a tiny negative value.
        bool allZero = s.find_first_not_of("-0.") == std::string::npos;
        if (allZero)
            s.erase(0, 1);
    }
    return s;
}

} // namespace

AxisTicks MakeAxisTicks(const AxisData& axis, int maxTicks)
{
    AxisTicks t;
    double lo = axis.GetMin(), hi = axis.GetMax();
    if (lo > hi)
        std::swap(lo, hi);
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi) || maxTicks < 2)
        return t;

    if (axis.IsLogarithmic()) {
        const double a = std::ceil(std::log10(std::max(lo, 1e-300)));
        const double b = std::floor(std::log10(hi));
        const double step = std::max(1.0, std::ceil((b - a + 1) / maxTicks));
        for (double e = a; e <= b && t.values.size() < 64; e += step) {
            const double v = std::pow(10.0, e);
            t.values.push_back(v);
            char buf[32];
            std::snprintf(buf, sizeof buf, "1e%d", int(e));
            t.labels.push_back(buf);
        }
        t.unit = axis.GetUnits();
        return t;
    }

    const double step = axis.IsCounts() ? std::max(1.0, NiceStep(lo, hi, maxTicks))
                                        : NiceStep(lo, hi, maxTicks);
    if (!std::isfinite(step))
        return t;
    const int exponent = axis.GetUnits().empty() || axis.IsCounts()
        ? 0 : UnitPrefixExponent(std::max(std::fabs(lo), std::fabs(hi)));
    const double scale = std::pow(10.0, exponent);
    const double scaledStep = step / scale;
    const double largest = std::max(std::fabs(lo), std::fabs(hi)) / scale;
    const bool withExponent = largest >= kExponentFrom;
    const double digits = withExponent ? std::floor(std::log10(largest)) - std::floor(std::log10(scaledStep) + 1e-9)
                                       : -std::floor(std::log10(scaledStep) + 1e-9);
    const int decimals = int(std::clamp(digits, 0.0, 15.0));
    const double first = std::ceil(lo / step);
    for (double k = first; k * step <= hi + step * 1e-9 && t.values.size() < 64; k += 1.0) {
        const double v = k * step;
        t.values.push_back(v);
        t.labels.push_back(Label(v / scale, decimals, withExponent));
    }
    t.unit = axis.GetUnits().empty() ? std::string() : UnitPrefix(exponent) + axis.GetUnits();
    return t;
}
