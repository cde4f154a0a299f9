#pragma once
// Tick marks and their labels for an axis.

#include <string>
#include <vector>

#include "plotcore/PlotcoreExport.h"

class AxisData;

struct AxisTicks {
    std::vector<double> values;        // tick values inside the range, ascending
    std::vector<std::string> labels;   // one per value, scaled to the unit prefix
    std::string unit;                  // the prefixed unit of the labels ("" when none)
    std::vector<double> minor;         // logarithmic axes: 2 to 9 times the decades, where not labelled
};

// Ticks at 1, 2 or 5 times a power of ten, at most maxTicks of them (at least 2
// asked); on a logarithmic axis at the powers of ten, and where fewer than two decades
// are shown also at 2 to 9 (or 2 and 5) times them, as room allows; the multiples
// without a label are the minor ticks. Labels share one SI prefix,
// chosen from the largest magnitude on the axis, with as many decimals as the step
// needs; magnitudes of 1e7 and more (after the prefix) are written with an exponent.
PLOTCORE_EXPORT AxisTicks MakeAxisTicks(const AxisData& axis, int maxTicks);

// The smallest of 1, 2 or 5 times a power of ten that is not below raw (raw > 0).
PLOTCORE_EXPORT double NiceStepAtLeast(double raw);
