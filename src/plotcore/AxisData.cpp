#include "plotcore/AxisData.h"

#include <cmath>
#include <limits>

namespace {
constexpr double kLogFloor = 1e-300;
constexpr double kPixelLimit = 1e6;
}

void AxisData::SetRange(double min, double max)
{
    min_ = min;
    max_ = max;
}

void AxisData::SetPixels(double atMin, double atMax)
{
    pixMin_ = atMin;
    pixMax_ = atMax;
}

double AxisData::Map(double v) const
{
    return log_ ? std::log10(v > kLogFloor ? v : kLogFloor) : v;
}

double AxisData::ClampPixel(double pixel)
{
    if (!(pixel > -kPixelLimit))
        return -kPixelLimit;
    return pixel < kPixelLimit ? pixel : kPixelLimit;
}

// Where a difference or a product leaves the double range, the mapping is taken again
// from halves of the values (exact) with the division first.
double AxisData::GetPos(double value) const
{
    const double a = Map(min_), b = Map(max_);
    if (!(b != a))
        return ClampPixel((pixMin_ + pixMax_) / 2);
    const double v = Map(value), pixels = pixMax_ - pixMin_;
    double offset = (v - a) * pixels / (b - a);
    if (!std::isfinite(offset))
        offset = (v * 0.5 - a * 0.5) / (b * 0.5 - a * 0.5) * pixels;
    return ClampPixel(pixMin_ + offset);
}

double AxisData::GetPosInv(double pixel) const
{
    const double a = Map(min_), b = Map(max_);
    if (pixMax_ == pixMin_)
        return min_;
    double t = a + (pixel - pixMin_) * (b - a) / (pixMax_ - pixMin_);
    if (!std::isfinite(t))
        t = 2 * (a * 0.5 + (pixel - pixMin_) / (pixMax_ - pixMin_) * (b * 0.5 - a * 0.5));
    return log_ ? std::pow(10.0, t) : t;
}
