#include "plotcore/GraphAxis.h"

#include <algorithm>
#include <cmath>

#include "plotcore/AxisTicks.h"
#include "plotcore/SourceData.h"

namespace {

// A range that is never empty: a single value is widened around itself.
void Widen(double& lo, double& hi)
{
    if (hi > lo)
        return;
    const double half = lo != 0.0 ? std::fabs(lo) * 1e-3 : 1.0;
    lo -= half;
    hi += half;
}

// A logarithmic range keeps to positive values.
void Positive(double& lo, double& hi)
{
    if (!(hi > 0))
        hi = 1.0;
    if (!(lo > 0))
        lo = hi / 1000.0;
    if (!(hi > lo))
        hi = lo * 10.0;
}

// While a series receives, its automatic range is rounded outward to whole steps of
// about a twentieth of its span (1, 2 or 5 times a power of ten): it then holds while
// new samples stay inside it, and the graph extends its picture instead of drawing it
// afresh. keepLow: lo stays (the first sample's x) and the span is rounded up.
constexpr double kHoldSteps = 20.0;

void HoldOutward(double& lo, double& hi, bool keepLow)
{
    const double span = hi - lo;
    if (!(span > 0) || !std::isfinite(span))
        return;
    const double step = NiceStepAtLeast(span / kHoldSteps);
    double a = keepLow ? lo : std::floor(lo / step) * step;
    double b = keepLow ? lo + std::ceil(span / step) * step : std::ceil(hi / step) * step;
    // Rounding of the division may leave an end a step short.
    if (a > lo)
        a -= step;
    if (b < hi)
        b += step;
    if (std::isfinite(a) && std::isfinite(b) && a <= lo && b >= hi) {
        lo = a;
        hi = b;
    }
}

void Order(double& a, double& b)
{
    if (a > b)
        std::swap(a, b);
}

} // namespace

GraphAxis::GraphAxis(int marginPercent, bool autoScale, int yRange, bool yLogarithmic)
    : marginPercent_(marginPercent), autoScale_(autoScale), autoX_(autoScale),
      autoY_(autoScale), yRange_(yRange), yLog_(yLogarithmic)
{
}

GraphAxis::~GraphAxis() = default;

void GraphAxis::SetUnits(const std::string& xUnits, const std::string& yUnits)
{
    std::lock_guard lock(mutex_);
    if (xUnits_ != xUnits || yUnits_ != yUnits)
        Changed();
    xUnits_ = xUnits;
    yUnits_ = yUnits;
}

void GraphAxis::Preset(double x0, double x1, double y0, double y1)
{
    std::lock_guard lock(mutex_);
    Order(x0, x1);
    Order(y0, y1);
    preset_ = true;
    presetX0_ = x0;
    presetX1_ = x1;
    presetY0_ = y0;
    presetY1_ = y1;
    Changed();
}

void GraphAxis::PresetDisable()
{
    std::lock_guard lock(mutex_);
    preset_ = false;
    Changed();
}

bool GraphAxis::IsPreset() const
{
    std::lock_guard lock(mutex_);
    return preset_;
}

void GraphAxis::SetXRange(double x0, double x1)
{
    std::lock_guard lock(mutex_);
    Order(x0, x1);
    autoX_ = false;
    zoomed_ = false;
    fixedX0_ = x0;
    fixedX1_ = x1;
    Changed();
}

void GraphAxis::SetYRange(double y0, double y1)
{
    std::lock_guard lock(mutex_);
    Order(y0, y1);
    autoY_ = false;
    fixedY0_ = y0;
    fixedY1_ = y1;
    Changed();
}

void GraphAxis::SetAutoScale(bool on)
{
    std::lock_guard lock(mutex_);
    autoScale_ = autoX_ = autoY_ = on;
    Changed();
}

void GraphAxis::SetXAuto()
{
    std::lock_guard lock(mutex_);
    autoX_ = true;
    autoScale_ = autoY_;
    Changed();
}

void GraphAxis::SetYAuto()
{
    std::lock_guard lock(mutex_);
    autoY_ = true;
    autoScale_ = autoX_;
    Changed();
}

bool GraphAxis::IsAutoScale() const
{
    std::lock_guard lock(mutex_);
    return autoScale_;
}

bool GraphAxis::IsXAuto() const
{
    std::lock_guard lock(mutex_);
    return autoX_ && !preset_;
}

bool GraphAxis::IsYAuto() const
{
    std::lock_guard lock(mutex_);
    return autoY_ && !preset_;
}

void GraphAxis::Zoom(double x0, double x1)
{
    std::lock_guard lock(mutex_);
    Order(x0, x1);
    zoomed_ = true;
    zoomX0_ = x0;
    zoomX1_ = x1;
    Changed();
}

void GraphAxis::ZoomReset()
{
    std::lock_guard lock(mutex_);
    zoomed_ = false;
    Changed();
}

bool GraphAxis::IsZoomed() const
{
    std::lock_guard lock(mutex_);
    return zoomed_;
}

bool GraphAxis::SetScaleFlags(bool xLogarithmic, bool yLogarithmic)
{
    std::lock_guard lock(mutex_);
    if (xLog_ == xLogarithmic && yLog_ == yLogarithmic)
        return false;
    xLog_ = xLogarithmic;
    yLog_ = yLogarithmic;
    zoomed_ = false;
    Changed();
    return true;
}

bool GraphAxis::IsXLogarithmic() const
{
    std::lock_guard lock(mutex_);
    return xLog_;
}

bool GraphAxis::IsYLogarithmic() const
{
    std::lock_guard lock(mutex_);
    return yLog_;
}

bool GraphAxis::SetTotalizeFlags(bool xCounts, bool yCounts)
{
    std::lock_guard lock(mutex_);
    if (xCounts_ == xCounts && yCounts_ == yCounts)
        return false;
    xCounts_ = xCounts;
    yCounts_ = yCounts;
    Changed();
    return true;
}

unsigned GraphAxis::GetChangeCount() const
{
    std::lock_guard lock(mutex_);
    return changes_;
}

void GraphAxis::Compute(const SourceData* data, std::size_t n, AxisData& x, AxisData& y) const
{
    std::lock_guard lock(mutex_);
    x.SetUnits(!xUnits_.empty() || !data ? xUnits_ : data->GetxUnits());
    y.SetUnits(!yUnits_.empty() || !data ? yUnits_ : data->GetyUnits());
    x.SetLogarithmic(xLog_);
    y.SetLogarithmic(yLog_);
    x.SetCounts(xCounts_);
    y.SetCounts(yCounts_);

    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    if (data && n > 0) {
        const SeriesRange r = data->GetRange();
        if (r.xValid() && std::isfinite(r.x0) && std::isfinite(r.x1)) {
            x0 = r.x0;
            x1 = r.x1;
        }
        if (r.yValid() && std::isfinite(r.y0) && std::isfinite(r.y1)) {
            y0 = r.y0;
            y1 = r.y1;
        }
        if (zoomed_ && autoX_ && !preset_) {
            x0 = zoomX0_;
            x1 = zoomX1_;
            // y over the samples inside the window.
            if (data->IsAscending()) {
                const std::size_t end = data->DrawEnd(n);
                const std::size_t a = std::max(data->DrawBegin(n), data->xLowerBound(x0, end));
                std::size_t b = data->xLowerBound(x1, end);
                while (b < end && data->xGet(b) <= x1)
                    ++b;
                double lo, hi;
                data->yMinMax(a, b, lo, hi);
                if (lo <= hi && std::isfinite(lo) && std::isfinite(hi)) {
                    y0 = lo;
                    y1 = hi;
                }
            }
        }
        if (yRange_ == YFromZero) {
            y0 = std::fmin(y0, 0.0);
            y1 = std::fmax(y1, 0.0);
        }
        const double margin = (y1 - y0) * marginPercent_ / 100.0;
        if (!yLog_ && std::isfinite(margin)) {
            if (!(yRange_ == YFromZero && y0 == 0.0))
                y0 -= margin;
            if (!(yRange_ == YFromZero && y1 == 0.0))
                y1 += margin;
        }
    }
    Widen(x0, x1);
    Widen(y0, y1);
    // Only a source series grows by appends; computed ones are drawn afresh anyway.
    if (data && n > 0 && data->IsReceiving() && !data->GetParent()) {
        if (!xLog_ && !zoomed_)
            HoldOutward(x0, x1, true);
        if (!yLog_)
            HoldOutward(y0, y1, false);
    }
    if (preset_) {
        x0 = presetX0_;
        x1 = presetX1_;
        y0 = presetY0_;
        y1 = presetY1_;
    } else {
        if (!autoX_) {
            x0 = fixedX0_;
            x1 = fixedX1_;
        }
        if (!autoY_) {
            y0 = fixedY0_;
            y1 = fixedY1_;
        }
    }
    Widen(x0, x1);
    Widen(y0, y1);
    if (xLog_)
        Positive(x0, x1);
    if (yLog_)
        Positive(y0, y1);
    x.SetRange(x0, x1);
    y.SetRange(y0, y1);
}
