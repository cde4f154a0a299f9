#include "analysis/StabilityPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/DataSet.h"
#include "analysis/StabilityInput.h"
#include "plotcore/DrawContext.h"
#include "plotcore/GraphCanvas.h"
#include "plotcore/GraphColors.h"

using namespace stability;

namespace {

std::string Number(const char* format, double v)
{
    if (!std::isfinite(v))
        return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// [lo, hi] widened to whole decades, at least one.
void ToDecades(double& lo, double& hi)
{
    if (!(lo > 0) || !(hi >= lo))
        return;
    const double a = std::floor(std::log10(lo) + 1e-9), b = std::ceil(std::log10(hi) - 1e-9);
    lo = std::pow(10.0, a);
    hi = std::pow(10.0, std::max(b, a + 1));
}

void Widen(SeriesRange& r, double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    r.x0 = std::min(r.x0, x);
    r.x1 = std::max(r.x1, x);
    r.y0 = std::min(r.y0, y);
    r.y1 = std::max(r.y1, y);
}

} // namespace

double StabilityResult::SpectrumValue(std::size_t i) const
{
    const SpectrumPoint& p = spectrum.points[i];
    switch (options.mode) {
    case StabilityMode::PhaseNoise: return p.sx;
    case StabilityMode::SsbPhaseNoise: return SsbPhaseNoise(p.sx, options.carrier);
    default: return p.sy;
    }
}

StabilityTable MakeStabilityTable(const StabilityResult& r)
{
    StabilityTable t;
    if (!r.error.empty()) {
        t.title = "Stability: " + r.error;
        return t;
    }
    const std::string data = r.description + ", tau0 " + Number("%.6g", r.tau0) + " s, " + std::to_string(r.samples)
                             + " samples, " + std::to_string(r.gaps) + (r.gaps == 1 ? " gap" : " gaps");
    if (r.options.mode != StabilityMode::Deviations) {
        const StabilityAxisTexts texts = AxisTextsOf(r);
        t.title = "Noise spectrum of the " + data + "; Welch: " + std::to_string(r.spectrum.segments)
                  + " Hann segments of " + std::to_string(r.spectrum.segmentLength) + " points";
        if (r.options.mode == StabilityMode::SsbPhaseNoise)
            t.title += ", carrier " + Number("%.10g", r.options.carrier) + " Hz";
        t.headers = {"Frequency (Hz)", texts.yName + " (" + texts.yUnit + ")"};
        for (std::size_t i = 0; i < r.spectrum.points.size(); ++i)
            t.rows.push_back({Number("%.6g", r.spectrum.points[i].frequency), Number("%.4e", r.SpectrumValue(i))});
        return t;
    }
    t.title = "Stability of the " + data + "; bounds at " + Number("%.4g", r.options.confidence * 100) + " %";
    t.headers = {"Kind", "Tau (s)", "Terms", "Deviation", "Lower", "Upper", "EDF", "Noise"};
    for (const StabilityCurve& c : r.curves)
        for (const StabilityPoint& p : c.points)
            t.rows.push_back({std::string(DeviationKey(c.kind)), Number("%.6g", p.tau), std::to_string(p.terms),
                              Number("%.4e", p.deviation), Number("%.4e", p.lower), Number("%.4e", p.upper),
                              Number("%.1f", p.edf), NoiseText(p.noise)});
    return t;
}

StabilityAxisTexts AxisTextsOf(const StabilityResult& r)
{
    switch (r.options.mode) {
    case StabilityMode::FrequencyNoise: return {"Fourier frequency", "S_y(f)", "Hz", "1/Hz", true};
    case StabilityMode::PhaseNoise: return {"Fourier frequency", "S_x(f)", "Hz", "s^2/Hz", true};
    case StabilityMode::SsbPhaseNoise: return {"Fourier frequency", "L(f)", "Hz", "dBc/Hz", false};
    default: break;
    }
    // One unit when every kind shown has it (s for TDEV and MTIE).
    std::string unit;
    bool mixed = false;
    for (std::size_t i = 0; i < r.options.kinds.size(); ++i) {
        const std::string u(DeviationUnit(r.options.kinds[i]));
        if (i == 0)
            unit = u;
        else if (u != unit)
            mixed = true;
    }
    return {"Tau", mixed ? "Deviation (s for TDEV, MTIE)" : "Deviation", "s", mixed ? "" : unit, true};
}

StabilityPlot::StabilityPlot(const DataSet& data) : data_(data), current_(std::make_shared<StabilityResult>()) {}

StabilityPlot::~StabilityPlot() = default;

void StabilityPlot::SetOptions(const StabilityViewOptions& options)
{
    std::lock_guard lock(mutex_);
    options_ = options;
}

StabilityViewOptions StabilityPlot::Options() const
{
    std::lock_guard lock(mutex_);
    return options_;
}

std::shared_ptr<const StabilityResult> StabilityPlot::Current() const
{
    std::lock_guard lock(mutex_);
    return current_;
}

void StabilityPlot::Publish(std::shared_ptr<const StabilityResult> result)
{
    std::lock_guard lock(mutex_);
    current_ = std::move(result);
}

bool StabilityPlot::Init(const std::string& name, SourceData* parent)
{
    const bool ok = Analysis::Init(name, parent);
    SetPointName("Tau");
    return ok;
}

void StabilityPlot::Reset()
{
    Analysis::Reset();
    Publish(std::make_shared<StabilityResult>());
}

// The whole computation runs without the series' lock; only the refill excludes drawing.
bool StabilityPlot::Calculate()
{
    done_.Reset();
    auto result = std::make_shared<StabilityResult>();
    result->options = Options();
    std::string error;
    const auto input = StabilityFromDataSet(data_, result->options.nominal, error);
    if (input) {
        result->description = input->description;
        result->tau0 = input->data.Tau0();
        result->samples = input->samples;
        result->gaps = input->gaps;
        if (result->options.mode == StabilityMode::Deviations) {
            StabilityOptions o;
            o.spacing = result->options.spacing;
            o.confidence = result->options.confidence;
            result->curves = ComputeStability(input->data, result->options.kinds, o, [this] { return StopRequested(); });
            if (result->curves.empty() && !result->options.kinds.empty())
                error = "stopped";
            else if (std::all_of(result->curves.begin(), result->curves.end(),
                                 [](const StabilityCurve& c) { return c.points.empty(); }))
                error = "too few points for a deviation";
        } else {
            result->spectrum = ComputeNoiseSpectrum(input->data);
            if (result->spectrum.points.empty())
                error = "too few gap-free points for a noise spectrum";
        }
    }
    result->error = error;
    const bool ok = error.empty();
    if (!ok) {
        result->curves.clear();
        result->spectrum = {};
    }
    const StabilityAxisTexts texts = AxisTextsOf(*result);
    LockData();
    ResetForRefill();
    SetxUnits(texts.xUnit);
    Analysis::SetUnits(texts.yUnit);
    if (result->options.mode == StabilityMode::Deviations) {
        if (!result->curves.empty())
            for (const StabilityPoint& p : result->curves.front().points)
                Add(p.tau, p.deviation, false);
    } else {
        for (std::size_t i = 0; i < result->spectrum.points.size(); ++i)
            Add(result->spectrum.points[i].frequency, result->SpectrumValue(i), false);
    }
    AdjustSizeTo();
    if (GetnSamples() > 0) {
        SetLCursor(0);
        SetRCursor(GetnSamples() - 1);
    }
    Publish(std::move(result));
    UnlockData();
    done_.Set();
    return ok;
}

void StabilityPlot::SetIntervalParams(std::size_t n)
{
    Analysis::SetIntervalParams(n);
    const auto result = Current();
    SeriesRange r;
    for (const StabilityCurve& c : result->curves)
        for (const StabilityPoint& p : c.points) {
            Widen(r, p.tau, p.deviation);
            if (p.lower > 0)
                Widen(r, p.tau, p.lower);
            Widen(r, p.tau, p.upper);
        }
    for (std::size_t i = 0; i < result->spectrum.points.size(); ++i) {
        const double v = result->SpectrumValue(i);
        if (result->options.mode == StabilityMode::SsbPhaseNoise || v > 0)
            Widen(r, result->spectrum.points[i].frequency, v);
    }
    if (!r.xValid())
        return;
    ToDecades(r.x0, r.x1);
    if (AxisTextsOf(*result).yLogarithmic) {
        ToDecades(r.y0, r.y1);
    } else {
        r.y0 = 10 * std::floor(r.y0 / 10);
        r.y1 = 10 * std::ceil(r.y1 / 10 + 1e-9);
    }
    SetRange(r);
}

std::uint32_t StabilityPlot::CurveColor(std::size_t i, std::uint32_t primary)
{
    static constexpr std::uint32_t kOthers[] = {
        GraphColors::Rgb(214, 39, 40),  GraphColors::Rgb(44, 160, 44),  GraphColors::Rgb(148, 103, 189),
        GraphColors::Rgb(255, 127, 14), GraphColors::Rgb(23, 190, 207), GraphColors::Rgb(140, 86, 75),
        GraphColors::Rgb(227, 119, 194)};
    return i == 0 ? primary : kOthers[(i - 1) % std::size(kOthers)];
}

bool StabilityPlot::GuideAnchor(const StabilityResult& result, double& tau, double& sigma)
{
    for (const StabilityCurve& c : result.curves)
        if (!c.points.empty() && c.points.front().deviation > 0) {
            tau = c.points.front().tau;
            sigma = c.points.front().deviation;
            return true;
        }
    return false;
}

void StabilityPlot::Draw(GraphCanvas& canvas, const DrawContext& ctx)
{
    const auto result = Current();
    const double w = ctx.logPixel * (ctx.highlighted ? 2 : 1);
    if (result->options.mode != StabilityMode::Deviations) {
        std::vector<double> xy;
        for (std::size_t i = 0; i < result->spectrum.points.size(); ++i) {
            const double v = result->SpectrumValue(i);
            if (!std::isfinite(v) || (AxisTextsOf(*result).yLogarithmic && !(v > 0)))
                continue;
            xy.push_back(ctx.x.GetPos(result->spectrum.points[i].frequency));
            xy.push_back(ctx.y.GetPos(v));
        }
        canvas.SetPen(ctx.color, w);
        canvas.Polyline(xy.data(), xy.size() / 2);
        return;
    }
    // The guide slopes through the first point, dashed, behind the curves.
    double tau0 = 0, sigma0 = 0;
    if (GuideAnchor(*result, tau0, sigma0)) {
        canvas.SetPen(ctx.colors[GraphColors::WeakenedLine], ctx.logPixel, GraphCanvas::PenDash);
        for (int half : kGuideHalfSlopes) {
            const double tau1 = ctx.x.GetMax();
            const double sigma1 = GuideSigma(tau0, sigma0, half, tau1);
            canvas.Line(ctx.x.GetPos(tau0), ctx.y.GetPos(sigma0), ctx.x.GetPos(tau1), ctx.y.GetPos(sigma1));
        }
    }
    const double cap = 3 * ctx.logPixel;
    for (std::size_t k = 0; k < result->curves.size(); ++k) {
        const StabilityCurve& c = result->curves[k];
        const std::uint32_t color = CurveColor(k, ctx.color);
        std::vector<double> xy, bars;
        for (const StabilityPoint& p : c.points) {
            if (!(p.deviation > 0))
                continue;
            const double px = ctx.x.GetPos(p.tau), py = ctx.y.GetPos(p.deviation);
            xy.push_back(px);
            xy.push_back(py);
            if (p.lower > 0 && std::isfinite(p.upper)) {
                const double lo = ctx.y.GetPos(p.lower), hi = ctx.y.GetPos(p.upper);
                bars.insert(bars.end(), {px, lo, px, hi, px - cap, lo, px + cap, lo, px - cap, hi, px + cap, hi});
            }
        }
        canvas.SetPen(color, w);
        canvas.Polyline(xy.data(), xy.size() / 2);
        canvas.Lines(bars.data(), bars.size() / 4);
        canvas.SetBrush(color, GraphCanvas::BrushSolid);
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
            canvas.FillRect(xy[i] - cap, xy[i + 1] - cap, xy[i] + cap, xy[i + 1] + cap);
    }
}
