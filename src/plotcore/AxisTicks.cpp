#include "plotcore/AxisTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "plotcore/AxisData.h"
#include "plotcore/FormatUnitValue.h"

namespace {

// The span is taken in halves (exact), so a range wider than the largest double gets
// its steps too.
double NiceStep(double lo, double hi, int maxTicks)
{
    return NiceStepAtLeast((hi * 0.5 - lo * 0.5) / std::max(1, maxTicks - 1) * 2);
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

double NiceStepAtLeast(double raw)
{
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * p >= raw)
            return f * p;
    return 10.0 * p;
}

namespace {

// 2 to 9 times the decades within [lo, hi], but for the values already labelled.
void AddMinorTicks(AxisTicks& t, double lo, double hi)
{
    const int first = int(std::floor(std::log10(std::max(lo, 1e-300))));
    const int last = int(std::ceil(std::log10(hi)));
    for (int e = first; e <= last && t.minor.size() < 512; ++e)
        for (int m = 2; m <= 9; ++m) {
            const double v = m * std::pow(10.0, e);
            if (v < lo * (1 - 1e-12) || v > hi * (1 + 1e-12))
                continue;
            const bool labelled = std::any_of(t.values.begin(), t.values.end(),
                                              [v](double w) { return std::fabs(w - v) <= 1e-9 * v; });
            if (!labelled)
                t.minor.push_back(v);
        }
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
        auto add = [&t](int mantissa, int e) {
            t.values.push_back(mantissa * std::pow(10.0, e));
            char buf[32];
            std::snprintf(buf, sizeof buf, "%de%d", mantissa, e);
            t.labels.push_back(buf);
        };
        // Fewer than two decades: the decades alone leave one or two labels (or none),
        // so the steps between them are labelled too, as many as there is room for.
        if (std::log10(hi) - std::log10(std::max(lo, 1e-300)) < 2) {
            const int first = int(std::floor(std::log10(std::max(lo, 1e-300))));
            for (const std::vector<int>& mantissas : {std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                                      std::vector<int>{1, 2, 5}}) {
                t.values.clear();
                t.labels.clear();
                for (int e = first; e <= first + 2; ++e)
                    for (int m : mantissas) {
                        const double v = m * std::pow(10.0, e);
                        if (v >= lo * (1 - 1e-12) && v <= hi * (1 + 1e-12))
                            add(m, e);
                    }
                if (int(t.values.size()) <= maxTicks)
                    break;
            }
            if (int(t.values.size()) <= maxTicks) {
                t.unit = axis.GetUnits();
                AddMinorTicks(t, lo, hi);
                return t;
            }
            t.values.clear();
            t.labels.clear();
        }
        const double step = std::max(1.0, std::ceil((b - a + 1) / maxTicks));
        for (double e = a; e <= b && t.values.size() < 64; e += step)
            add(1, int(e));
        t.unit = axis.GetUnits();
        if (b - a < 40)
            AddMinorTicks(t, lo, hi);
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
