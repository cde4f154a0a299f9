#pragma once
// One axis of a graph: its value range, units and the mapping to pixels.

#include <cmath>
#include <string>

#include "plotcore/PlotcoreExport.h"

class PLOTCORE_EXPORT AxisData {
public:
    void SetRange(double min, double max);
    double GetMin() const { return min_; }
    double GetMax() const { return max_; }

    void SetUnits(const std::string& units) { units_ = units; }
    const std::string& GetUnits() const { return units_; }

    // Logarithmic axes map log10 of the value; values <= 0 go to the lower end.
    void SetLogarithmic(bool log) { log_ = log; }
    bool IsLogarithmic() const { return log_; }

    // An axis of counts: ticks at whole numbers, labels without unit prefix.
    void SetCounts(bool counts) { counts_ = counts; }
    bool IsCounts() const { return counts_; }

    // Pixel positions of the range's minimum and maximum (for a y axis the minimum is
    // usually the bottom, the larger pixel number).
    void SetPixels(double atMin, double atMax);
    double GetPixelAtMin() const { return pixMin_; }
    double GetPixelAtMax() const { return pixMax_; }

    // Value to pixel, and pixel to value. A pixel is always inside the clamp range below,
    // also for values far outside the axis range and for ranges wider than the double
    // range can span.
    double GetPos(double value) const;
    double GetPosInv(double pixel) const;
    // The centre of the pixel that GetPos falls into: where a one-pixel line is crisp.
    double GetPixelCentre(double value) const { return std::floor(GetPos(value)) + 0.5; }

    // Pixel coordinates are kept within +-1e6, where an int and every painter's
    // fixed-point arithmetic hold them exactly; NaN goes to the negative end.
    static double ClampPixel(double pixel);

private:
    double Map(double v) const;

    double min_ = 0.0;
    double max_ = 1.0;
    double pixMin_ = 0.0;
    double pixMax_ = 1.0;
    bool log_ = false;
    bool counts_ = false;
    std::string units_;
};
