#include "analysis/HistogramAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/HistogramBins.h"
#include "platform/MessageBox.h"
#include "plotcore/DrawContext.h"
#include "plotcore/GraphCanvas.h"

namespace {
constexpr double kLargest = std::numeric_limits<double>::max();
}

void HistogramAnalysis::SetDefaults()
{
    nBins = 55;
    BinUnitIsPercentPerBin = false;
}

HistogramAnalysis::HistogramAnalysis() = default;
HistogramAnalysis::~HistogramAnalysis() = default;

bool HistogramAnalysis::Init(const std::string& name, SourceData* parent)
{
    counted_ = 0;
    return Analysis::Init(name, parent);
}

void HistogramAnalysis::SetUnits(const std::string& units)
{
    SetxUnits(units);
    Analysis::SetUnits(BinUnitIsPercentPerBin ? "%" : "");
}

void HistogramAnalysis::SetIntervalParams(std::size_t n)
{
    Analysis::SetIntervalParams(n);
    SeriesRange r = GetRange();
    r.y0 = 0;
    SetRange(r);
}

bool HistogramAnalysis::Compute(double low, double high)
{
    // Counted under the parent's read lock only: the old bars stay drawable meanwhile.
    HistogramBins bins;
    if (!Count(low, high, true, bins))
        return false;
    LockData();
    Store(bins, low, high);
    UnlockData();
    return true;
}

bool HistogramAnalysis::Count(double low, double high, bool tellUser, HistogramBins& bins) const
{
    SourceData* parent = GetParent();
    if (!parent)
        return false;
    parent->StartRead();
    const std::size_t from = GetAnalyzeFrom(), to = GetAnalyzeTo();
    if (to < from + 2) {
        parent->StopRead();
        if (tellUser)
            platform::ShowMessageBox("Can't calculate histogram for 1 sample.", "Unsufficient data",
                                     platform::BoxButtons::Ok, platform::BoxIcon::Exclamation);
        return false;
    }
    bins = CountIntoBins(*parent, from, to, low, high, nBins.load());
    parent->StopRead();
    return true;
}

void HistogramAnalysis::Store(const HistogramBins& bins, double low, double high)
{
    Reset();
    counted_ = bins.counted;
    AppendHistogramBars(*this, bins, low, high, BinUnitIsPercentPerBin.load());
    AdjustSizeTo();
}

bool HistogramAnalysis::Calculate()
{
    done_.Reset();
    double low = 0, high = 0;
    const auto* view = dynamic_cast<const ViewData*>(GetParent());
    StatisticParameters stats = view ? view->GetStatistics() : StatisticParameters();
    if (!stats.valid && GetParent()) {
        GetParent()->StartRead();
        stats.CalculateMinMax(GetParent(), -kLargest, kLargest, GetAnalyzeFrom(), GetAnalyzeTo());
        GetParent()->StopRead();
    }
    low = stats.Min;
    high = stats.Max;
    Compute(low, high);
    done_.Set();
    return true;
}

void HistogramAnalysis::FullHistogram()
{
    SourceData* parent = GetParent();
    if (!parent)
        return;
    // The range and the count from one state of the parent; the old bars stay drawable
    // until the new ones replace them.
    StatisticParameters stats;
    HistogramBins bins;
    bool counted = false;
    parent->StartRead();
    if (GetAnalyzeTo() >= GetAnalyzeFrom() + 2) {
        stats.Reset();
        stats.CalculateMinMax(parent, -kLargest, kLargest);
        counted = Count(stats.Min, stats.Max, false, bins);
    }
    parent->StopRead();
    if (!counted)
        return;
    LockData();
    Store(bins, stats.Min, stats.Max);
    UnlockData();
}

bool HistogramAnalysis::ZoomInByPoint(double a, double b, GraphAxis*)
{
    if (counted_ < 2 || !std::isfinite(a) || !std::isfinite(b))
        return false;
    return Compute(std::min(a, b), std::max(a, b));
}

bool HistogramAnalysis::ZoomInByCursor(GraphAxis* axis)
{
    if (!ValidCursor())
        return false;
    return ZoomInByPoint(xLCursorGet(), xRCursorGet(), axis);
}

bool HistogramAnalysis::ZoomOutFull(GraphAxis*)
{
    return Calculate();
}

std::int64_t HistogramAnalysis::dnCursorGet() const
{
    if (!ValidCursor() || GetLCursor() > GetRCursor())
        return 0;
    std::int64_t sum = 0;
    StartRead();
    const std::size_t n = GetnSamples();
    for (std::size_t i = GetLCursor(); i <= GetRCursor() && i < n; ++i)
        sum += std::int64_t(yGet(i));
    StopRead();
    return sum;
}

void HistogramAnalysis::Draw(GraphCanvas& canvas, const DrawContext& ctx)
{
    const std::size_t from = ctx.from - ctx.from % 2;
    const std::size_t to = std::min(ctx.to, ctx.n);
    if (to < from + 2)
        return;
    canvas.SetPen(ctx.color, ctx.logPixel * (ctx.highlighted ? 2 : 1), GraphCanvas::PenSolid);
    canvas.SetBrush(ctx.color, GraphCanvas::BrushForwardDiagonal);
    double width = 0;
    for (std::size_t i = from; i + 1 < to; i += 2) {
        if (StopRequested())
            return;
        const double left = ctx.x.GetPos(xPosGet(i));
        if (i + 1 < ctx.n)
            width = ctx.x.GetPos(xPosGet(i + 1)) - left;
        const double top = ctx.y.GetPos(yPosGet(i));
        canvas.FillRect(left, top, left + width, ctx.baseline);
        const double outline[] = {left, ctx.baseline, left, top, left + width, top,
                                  left + width, ctx.baseline};
        canvas.Polyline(outline, 4);
    }
}
