#pragma once
// The pair of axes of a graph kind: how their ranges follow the data.
//
// Ranges are, by precedence: a preset (from the capture, until PresetDisable), a fixed
// range (set by the user, per axis), or automatic from the series' range (SourceData::
// GetRange, computed by SetIntervalParams): x over the drawn samples, y over them
// widened by the margin on both sides (and reaching down or up to zero for a from-zero
// axis). While a source series (one without parent) receives, an automatic linear
// range is rounded outward to whole steps of about a twentieth of its span (x keeps
// its start), so it holds while samples stay inside. A zoom narrows an automatic x
// range to a window; y then follows the samples inside it. Scale flags make an axis
// logarithmic (the Allan deviations are shown log-log); totalize flags make an axis
// count in whole numbers. Every change of the
// settings advances GetChangeCount, so a graph knows to rescale. Thread-safe: the
// capture presets the axes while the UI thread draws.

#include <cstddef>
#include <mutex>
#include <string>

#include "plotcore/AxisData.h"
#include "plotcore/PlotcoreExport.h"

class SourceData;

class PLOTCORE_EXPORT GraphAxis {
public:
    enum YRange { YFromData = 1, YFromZero = 2 };

    // marginPercent: share of the y span added above and below in automatic range;
    // autoScale: ranges follow the data until fixed; yRange: a YRange (other values
    // act as YFromData); yLogarithmic: a logarithmic y axis.
    GraphAxis(int marginPercent, bool autoScale, int yRange, bool yLogarithmic);
    virtual ~GraphAxis();

    // Unit texts of the x and the y axis (empty: the series' own units are shown).
    virtual void SetUnits(const std::string& xUnits, const std::string& yUnits);

    void Preset(double x0, double x1, double y0, double y1);
    void PresetDisable();
    bool IsPreset() const;

    // Fixed ranges (in either order); SetAutoScale(true) returns both axes to
    // automatic ranges, SetXAuto/SetYAuto one of them.
    void SetXRange(double x0, double x1);
    void SetYRange(double y0, double y1);
    void SetAutoScale(bool on);
    void SetXAuto();
    void SetYAuto();
    bool IsAutoScale() const;
    // Whether x (y) follows the data: neither preset nor fixed.
    bool IsXAuto() const;
    bool IsYAuto() const;

    // Zoom window of an automatic x axis; ZoomReset shows everything again.
    void Zoom(double x0, double x1);
    void ZoomReset();
    bool IsZoomed() const;

    // Logarithmic axes; true when a flag changed.
    bool SetScaleFlags(bool xLogarithmic, bool yLogarithmic);
    bool IsXLogarithmic() const;
    bool IsYLogarithmic() const;
    // Whole-number axes (totalize counts); true when a flag changed.
    bool SetTotalizeFlags(bool xCounts, bool yCounts);

    unsigned GetChangeCount() const;

    // The two axes for drawing the first n samples of data (null: no data), with
    // their units: the axis units, else the series' units. Pixels are left unset.
    void Compute(const SourceData* data, std::size_t n, AxisData& x, AxisData& y) const;

private:
    void Changed() { ++changes_; }

    mutable std::mutex mutex_;
    int marginPercent_;
    bool autoScale_;
    bool autoX_;
    bool autoY_;
    int yRange_;
    bool xLog_ = false;
    bool yLog_;
    bool xCounts_ = false;
    bool yCounts_ = false;
    bool preset_ = false;
    bool zoomed_ = false;
    double presetX0_ = 0, presetX1_ = 1, presetY0_ = 0, presetY1_ = 1;
    double fixedX0_ = 0, fixedX1_ = 1, fixedY0_ = 0, fixedY1_ = 1;
    double zoomX0_ = 0, zoomX1_ = 1;
    unsigned changes_ = 0;
    std::string xUnits_;
    std::string yUnits_;
};
