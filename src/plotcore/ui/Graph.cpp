#include "plotcore/ui/Graph.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "plotcore/Analysis.h"
#include "plotcore/FormatUnitValue.h"
#include "plotcore/AxisTicks.h"
#include "plotcore/GraphAxis.h"
#include "plotcore/SourceData.h"
#include "plotcore/ViewData.h"
#include "plotcore/ui/CSingleGraphView.h"
#include "plotcore/ui/PainterCanvas.h"

namespace {

QString Title(const std::string& name, const std::string& unit)
{
    QString t = QString::fromStdString(name);
    if (!unit.empty())
        t += (t.isEmpty() ? "[" : " [") + QString::fromStdString(unit) + "]";
    return t;
}

QColor Q(std::uint32_t c) { return PainterCanvas::ToQColor(c); }

// Keeps a series read-locked for the scope.
class ReadGuard {
public:
    explicit ReadGuard(const SourceData* d) : d_(d)
    {
        if (d_)
            d_->StartRead();
    }
    ~ReadGuard()
    {
        if (d_)
            d_->StopRead();
    }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

private:
    const SourceData* d_;
};

SeriesRange Union(const SeriesRange& a, const SeriesRange& b)
{
    SeriesRange r;
    r.x0 = std::fmin(a.x0, b.x0);
    r.x1 = std::fmax(a.x1, b.x1);
    r.y0 = std::fmin(a.y0, b.y0);
    r.y1 = std::fmax(a.y1, b.y1);
    return r;
}

} // namespace

Graph::Graph() = default;
Graph::~Graph() = default;

void Graph::SetViewData(SourceData* data)
{
    data_ = data;
    view_ = dynamic_cast<ViewData*>(data);
    heldRange_ = SeriesRange();
    drawnEnd_ = 0;
}

void Graph::SetAxisNames(const std::string& xName, const std::string& yName)
{
    xName_ = xName;
    yName_ = yName;
    key_ = BaseKey();   // labels change: the base is redrawn
}

void Graph::UpdateGraph(bool fullRedraw)
{
    if (owner_)
        owner_->UpdateGraph(fullRedraw);
}

bool Graph::DataAndAxisValid() const
{
    return axis_ && data_ && data_->GetnSamples() > 0;
}

bool Graph::AnalyzeEach()
{
    return view_ && view_->Analyze();
}

bool Graph::CreateCustomPopupMenu(QMenu& menu, int menuId)
{
    if (menuId != 0)
        return false;
    const bool zoom = DataAndAxisValid() && view_ && XAutoRange();
    auto add = [&](const char* text, int id, bool enabled) {
        QAction* a = menu.addAction(QString::fromUtf8(text));
        a->setData(id);
        a->setEnabled(enabled);
        return a;
    };
    add("Zoom In", ID_GRAPH_ZOOM_IN, zoom);
    add("Zoom Out", ID_GRAPH_ZOOM_OUT, zoom && axis_->IsZoomed());
    add("Zoom in graph to cursors", ID_GRAPH_ZOOM_CURSORS, zoom && view_->ValidCursor());
    add("Zoom out full graph", ID_GRAPH_ZOOM_FULL, zoom && (axis_->IsZoomed() || mouseY_));
    add("Zoom Back", ID_GRAPH_ZOOM_BACK, CanZoomBack());
    add("Zoom Forward", ID_GRAPH_ZOOM_FORWARD, CanZoomForward());
    menu.addSeparator();
    const bool between = Analysis::AnalyzeDataBetweenCursors;
    QAction* all = add("Show all captured data", ID_GRAPH_SHOW_ALL, true);
    all->setCheckable(true);
    all->setChecked(!between);
    QAction* cursors = add("Show data between cursors", ID_GRAPH_SHOW_BETWEEN_CURSORS, true);
    cursors->setCheckable(true);
    cursors->setChecked(between);
    return true;
}

void Graph::DrawCustomOverlay(QPainter&, const DrawContext&) {}

void Graph::ComputeAxes(std::size_t n)
{
    if (data_) {
        data_->SetIntervalParams(n);
        if (view_ && !view_->RealTimeScalingDefined() && data_->IsReceiving()) {
            heldRange_ = Union(heldRange_, data_->GetRange());
            data_->SetRange(heldRange_);
        } else {
            heldRange_ = data_->GetRange();
        }
    }
    if (axis_)
        axis_->Compute(data_, n, ctx_.x, ctx_.y);
}

void Graph::FillContext(const QRect& plot, const Look& look, std::size_t n)
{
    ctx_.left = plot.left();
    ctx_.top = plot.top();
    ctx_.right = plot.right() + 1;
    ctx_.bottom = plot.bottom() + 1;
    ctx_.x.SetPixels(ctx_.left, ctx_.right);
    ctx_.y.SetPixels(ctx_.bottom, ctx_.top);
    const double zero = ctx_.y.IsLogarithmic() ? ctx_.bottom : ctx_.y.GetPos(0.0);
    ctx_.baseline = std::clamp(zero, ctx_.top, ctx_.bottom);
    ctx_.logPixel = look.logPixel;
    ctx_.highlighted = look.active;
    ctx_.fullRedraw = true;
    ctx_.n = n;
    ctx_.begin = data_ ? data_->DrawBegin(n) : 0;
    ctx_.end = data_ ? data_->DrawEnd(n) : 0;
    ctx_.from = ctx_.begin;
    ctx_.to = ctx_.end;
    ctx_.drawStyle = ViewData::GetDrawStyle();
    ctx_.color = colors_[GraphColors::Primary];
    ctx_.colors = colors_;
}

bool Graph::BaseStillValid(const QRect& rect, const Look& look)
{
    if (!data_ || !axis_ || IsDependent() || !data_->IsAscending())
        return false;
    ReadGuard guard(data_);
    const std::size_t n = data_->GetnSamples();
    ComputeAxes(n);
    return KeyNow(rect, look, data_->DrawBegin(n), ViewData::GetDrawStyle()) == key_
        && data_->DrawEnd(n) >= drawnEnd_;
}

Graph::BaseKey Graph::KeyNow(const QRect& rect, const Look& look, std::size_t begin, int drawStyle) const
{
    BaseKey k;
    k.rect = rect;
    k.x0 = ctx_.x.GetMin();
    k.x1 = ctx_.x.GetMax();
    k.y0 = ctx_.y.GetMin();
    k.y1 = ctx_.y.GetMax();
    k.axisChanges = axis_->GetChangeCount();
    k.generation = data_->GetGeneration();
    k.begin = begin;
    k.colors = colors_;
    k.drawStyle = drawStyle;
    k.active = look.active;
    return k;
}

void Graph::RenderBase(QPainter& painter, const QRect& rect, const Look& look)
{
    ReadGuard guard(data_);
    const std::size_t n = data_ ? data_->GetnSamples() : 0;
    GraphAxis fallback(5, true, GraphAxis::YFromData, false);
    GraphAxis* const axisUsed = axis_;
    if (!axis_)
        axis_ = &fallback;
    ComputeAxes(n);

    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, Q(colors_[look.active ? GraphColors::ActiveBackground : GraphColors::NonActiveBackground]));
    const QFontMetrics fm(painter.font());
    const int line = fm.height();

    // Margins from the labels: the widest y label on the left, two lines below.
    // A logarithmic axis labels its decades closer together: each of them gets a label.
    const int yStep = ctx_.y.IsLogarithmic() ? 2 * line : 3 * line;
    AxisTicks yTicks = MakeAxisTicks(ctx_.y, std::max(2, rect.height() / yStep));
    int labelWidth = 0;
    for (const std::string& l : yTicks.labels)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(QString::fromStdString(l)));
    const int left = rect.left() + labelWidth + 10;
    const int top = rect.top() + line + 6;
    const int right = rect.right() - 12;
    const int bottom = rect.bottom() - 2 * line - 8;
    plotRect_ = QRect(QPoint(left, top), QPoint(std::max(left + 1, right), std::max(top + 1, bottom)));
    FillContext(plotRect_, look, n);

    // Decade labels ("1e-3") are short: a logarithmic axis has room for one per decade.
    const int xLabel = ctx_.x.IsLogarithmic() ? fm.horizontalAdvance("2e-10") + 12 : fm.horizontalAdvance("0000.000") + 20;
    const AxisTicks xTicks = MakeAxisTicks(ctx_.x, std::max(2, plotRect_.width() / xLabel));
    yTicks = MakeAxisTicks(ctx_.y, std::max(2, plotRect_.height() / yStep));

    // Grid and tick labels; a fixed axis has its labels in the fixed-range colour.
    painter.setPen(Q(colors_[GraphColors::Grid]));
    for (double v : xTicks.values) {
        const double px = std::floor(ctx_.x.GetPos(v));
        painter.drawLine(QPointF(px + 0.5, plotRect_.top()), QPointF(px + 0.5, plotRect_.bottom()));
    }
    for (double v : yTicks.values) {
        const double py = std::floor(ctx_.y.GetPos(v));
        painter.drawLine(QPointF(plotRect_.left(), py + 0.5), QPointF(plotRect_.right(), py + 0.5));
    }
    // Minor ticks of logarithmic axes: short marks inside the frame.
    const double tick = 4 * look.logPixel;
    painter.setPen(Q(colors_[GraphColors::GridFrame]));
    for (double v : xTicks.minor) {
        const double px = std::floor(ctx_.x.GetPos(v)) + 0.5;
        painter.drawLine(QPointF(px, plotRect_.bottom()), QPointF(px, plotRect_.bottom() - tick));
        painter.drawLine(QPointF(px, plotRect_.top()), QPointF(px, plotRect_.top() + tick));
    }
    for (double v : yTicks.minor) {
        const double py = std::floor(ctx_.y.GetPos(v)) + 0.5;
        painter.drawLine(QPointF(plotRect_.left(), py), QPointF(plotRect_.left() + tick, py));
        painter.drawLine(QPointF(plotRect_.right(), py), QPointF(plotRect_.right() - tick, py));
    }
    const QColor text = Q(colors_[GraphColors::Text]);
    const QColor fixed = Q(colors_[GraphColors::FixedRangeAxis]);
    painter.setPen(axis_->IsXAuto() ? text : fixed);
    for (std::size_t i = 0; i < xTicks.values.size(); ++i) {
        const QString l = QString::fromStdString(xTicks.labels[i]);
        const int px = int(ctx_.x.GetPos(xTicks.values[i]));
        // Centred below its tick, but inside the graph at its right end.
        const int at = std::min(px - fm.horizontalAdvance(l) / 2, rect.right() - fm.horizontalAdvance(l));
        painter.drawText(QPoint(at, plotRect_.bottom() + 4 + fm.ascent()), l);
    }
    const QString xTitle = Title(xName_, xTicks.unit.empty() ? ctx_.x.GetUnits() : xTicks.unit);
    painter.drawText(QPoint(plotRect_.right() - fm.horizontalAdvance(xTitle),
                            plotRect_.bottom() + 6 + line + fm.ascent()), xTitle);
    painter.setPen(axis_->IsYAuto() ? text : fixed);
    for (std::size_t i = 0; i < yTicks.values.size(); ++i) {
        const QString l = QString::fromStdString(yTicks.labels[i]);
        const int py = int(ctx_.y.GetPos(yTicks.values[i]));
        painter.drawText(QPoint(left - 6 - fm.horizontalAdvance(l), py + fm.ascent() / 2), l);
    }
    const QString yTitle = Title(yName_, yTicks.unit.empty() ? ctx_.y.GetUnits() : yTicks.unit);
    // Above the plot, right of the tick labels: clear of the top label however high it is.
    painter.drawText(QPoint(left, rect.top() + 3 + fm.ascent()), yTitle);

    DrawTrace(painter, data_ && ctx_.begin < ctx_.end);
    painter.restore();

    key_ = axisUsed && data_ ? KeyNow(rect, look, ctx_.begin, ctx_.drawStyle) : BaseKey();
    key_.rect = rect;
    drawnEnd_ = ctx_.end;
    axis_ = axisUsed;
}

bool Graph::RenderAppend(QPainter& painter, const Look& look)
{
    if (!data_ || !axis_)
        return false;
    ReadGuard guard(data_);
    const std::size_t n = data_->GetnSamples();
    FillContext(plotRect_, look, n);
    std::size_t from = ctx_.begin;
    if (drawnEnd_ > ctx_.begin) {
        // Again from the first sample of the column that holds the last one drawn:
        // that column may have grown.
        const double px = std::floor(ctx_.x.GetPos(data_->xGet(drawnEnd_ - 1)));
        from = data_->PixelLowerBound(ctx_.x, px, ctx_.begin, drawnEnd_, drawnEnd_ - 1);
        from = std::min(from, drawnEnd_ - 1);
    }
    ctx_.from = from;
    ctx_.fullRedraw = false;
    if (ctx_.from < ctx_.to)
        DrawTrace(painter, true);
    drawnEnd_ = ctx_.end;
    return true;
}

void Graph::DrawTrace(QPainter& painter, bool series)
{
    if (series) {
        painter.save();
        painter.setClipRect(plotRect_, Qt::IntersectClip);
        PainterCanvas canvas(painter);
        if (view_)
            view_->Draw(canvas, ctx_);
        else
            ViewData::DrawSeries(*data_, canvas, ctx_);
        painter.restore();
    }
    // The frame last: a trace on the plot's edge never covers it.
    painter.setPen(Q(colors_[GraphColors::GridFrame]));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plotRect_.adjusted(0, 0, -1, -1));
}

void Graph::DrawCursor(QPainter& painter, double x, double y, std::uint32_t color) const
{
    painter.setPen(QPen(Q(color), std::max(1.0, ctx_.logPixel)));
    painter.setBrush(Qt::NoBrush);
    const double s = 4 * ctx_.logPixel;
    switch (Cursor::Style()) {
    case Cursor::StyleCircle:
        painter.drawEllipse(QPointF(x, y), 2 * s, 2 * s);
        break;
    case Cursor::StyleCross:
        // The four arms stop short of the point, so the sample (a peak, a bar's top) that
        // the cursor marks stays visible in its own colour.
        for (const QLineF& arm : {QLineF(x, ctx_.top, x, y - s), QLineF(x, y + s, x, ctx_.bottom - 1),
                                  QLineF(ctx_.left, y, x - s, y), QLineF(x + s, y, ctx_.right - 1, y)})
            if (arm.length() > 0 && (arm.p1().x() <= arm.p2().x() && arm.p1().y() <= arm.p2().y()))
                painter.drawLine(arm);
        break;
    default:
        painter.drawRect(QRectF(x - s, y - s, 2 * s, 2 * s));
        break;
    }
}

void Graph::RenderTop(QPainter& painter, const Look& look)
{
    painter.save();
    painter.setClipRect(plotRect_);
    if (view_) {
        ReadGuard guard(data_);
        const std::size_t n = data_->GetnSamples();
        if (view_->GetLCursor() < n)
            DrawCursor(painter, ctx_.x.GetPixelCentre(view_->xPosGet(view_->GetLCursor())),
                       ctx_.y.GetPixelCentre(view_->yLCursorPosGet()), colors_[GraphColors::LeftCursor]);
        if (view_->GetRCursor() < n)
            DrawCursor(painter, ctx_.x.GetPixelCentre(view_->xPosGet(view_->GetRCursor())),
                       ctx_.y.GetPixelCentre(view_->yRCursorPosGet()), colors_[GraphColors::RightCursor]);
    }
    DrawCustomOverlay(painter, ctx_);
    painter.restore();
    if (look.active) {
        painter.save();
        painter.setPen(QPen(Q(colors_[GraphColors::ActiveBorder]), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(key_.rect).adjusted(1, 1, -1, -1));
        painter.restore();
    }
}

void Graph::EnsureCursors()
{
    if (!view_ || data_->IsReceiving())
        return;
    const std::size_t n = data_->GetnSamples();
    const std::size_t begin = data_->DrawBegin(n), end = data_->DrawEnd(n);
    if (begin >= end)
        return;
    if (view_->GetLCursor() >= n)
        view_->SetLCursor(begin);
    if (view_->GetRCursor() >= n)
        view_->SetRCursor(end - 1);
}

bool Graph::PlaceCursorAt(int which, double px)
{
    if (!view_)
        return false;
    ReadGuard guard(data_);
    const std::size_t n = data_->GetnSamples();
    if (data_->DrawBegin(n) >= data_->DrawEnd(n))
        return false;
    const std::size_t best = SampleNearest(px);
    const std::size_t old = which ? view_->GetRCursor() : view_->GetLCursor();
    if (which)
        view_->SetRCursor(best);
    else
        view_->SetLCursor(best);
    current_ = which ? 1 : 0;
    return old != best;
}

bool Graph::MoveCursor(int steps, bool byColumn)
{
    if (!view_ || steps == 0)
        return false;
    ReadGuard guard(data_);
    const std::size_t n = data_->GetnSamples();
    const std::size_t begin = data_->DrawBegin(n), end = data_->DrawEnd(n);
    if (begin >= end)
        return false;
    const std::size_t old = current_ ? view_->GetRCursor() : view_->GetLCursor();
    std::size_t i = old < end ? std::max(old, begin) : begin;
    if (byColumn && data_->IsAscending() && !ctx_.x.IsLogarithmic()) {
        const double col = std::floor(ctx_.x.GetPos(data_->xGet(i))) + steps;
        const std::size_t j = data_->xLowerBound(ctx_.x.GetPosInv(steps > 0 ? col : col), end);
        i = steps > 0 ? std::max(j, i + 1) : std::min(j, i == 0 ? 0 : i - 1);
    } else if (steps > 0) {
        i += std::size_t(steps);
    } else {
        i = std::size_t(-steps) > i ? 0 : i - std::size_t(-steps);
    }
    i = std::clamp(i, begin, end - 1);
    if (current_)
        view_->SetRCursor(i);
    else
        view_->SetLCursor(i);
    return i != old;
}

int Graph::CursorNearest(double px) const
{
    if (!view_)
        return 0;
    const std::size_t n = data_->GetnSamples();
    const std::size_t l = view_->GetLCursor(), r = view_->GetRCursor();
    if (r >= n)
        return 0;
    if (l >= n)
        return 1;
    const double dl = std::fabs(ctx_.x.GetPos(view_->xPosGet(l)) - px);
    const double dr = std::fabs(ctx_.x.GetPos(view_->xPosGet(r)) - px);
    return dr < dl ? 1 : 0;
}

void Graph::SendReadouts(WindowHandle target) const
{
    if (!target || !view_)
        return;
    // Read under the series' lock (a capture may rewrite a derived series meanwhile),
    // sent after it.
    double xl, yl, xr, yr;
    std::int64_t dn;
    std::string point;
    {
        ReadGuard lock(view_);
        if (!view_->ValidCursor())
            return;
        xl = view_->xLCursorGet(), yl = view_->yLCursorGet();
        xr = view_->xRCursorGet(), yr = view_->yRCursorGet();
        dn = view_->dnCursorGet();
        point = view_->GetPointName();
    }
    const std::string xu = ctx_.x.GetUnits(), yu = ctx_.y.GetUnits();
    double dx = xr - xl, dy = yr - yl;
    auto send = [&](unsigned msg, const double* v, const std::string& units) {
        platform::SendMessageTo(target, msg, reinterpret_cast<WPARAM>(v), reinterpret_cast<LPARAM>(units.c_str()));
    };
    send(UM_READOUT_LEFT_X, &xl, xu);
    send(UM_READOUT_LEFT_Y, &yl, yu);
    send(UM_READOUT_RIGHT_X, &xr, xu);
    send(UM_READOUT_RIGHT_Y, &yr, yu);
    send(UM_READOUT_DX, &dx, xu);
    send(UM_READOUT_DY, &dy, yu);
    platform::SendMessageTo(target, UM_READOUT_DN, WPARAM(dn),
                            reinterpret_cast<LPARAM>(point.c_str()));
    double inv = dx != 0 ? 1.0 / dx : NAN;
    const std::string invUnits = xu == "s" ? "Hz" : xu.empty() ? "" : "1/" + xu;
    send(UM_READOUT_INV_DX, std::isfinite(inv) ? &inv : nullptr, invUnits);
    double dydx = dy / dx, dxdy = dx / dy;
    send(UM_READOUT_DYDX, std::isfinite(dydx) ? &dydx : nullptr, yu + "/" + xu);
    send(UM_READOUT_DXDY, std::isfinite(dxdy) ? &dxdy : nullptr, xu + "/" + yu);
}

bool Graph::XAutoRange() const
{
    return axis_ && axis_->IsXAuto();
}

bool Graph::Zoom(int command)
{
    if (command == ID_GRAPH_ZOOM_BACK)
        return ZoomBack();
    if (command == ID_GRAPH_ZOOM_FORWARD)
        return ZoomForward();
    if (!view_ || !DataAndAxisValid() || !XAutoRange())
        return false;
    const double a = ctx_.x.GetMin(), b = ctx_.x.GetMax();
    const double xc = current_ ? view_->xRCursorGet() : view_->xLCursorGet();
    const double centre = std::isfinite(xc) && xc >= a && xc <= b ? xc : (a + b) / 2;
    ViewData* const view = view_;
    GraphAxis* const axis = axis_;
    switch (command) {
    case ID_GRAPH_ZOOM_IN:
        return ZoomStep([=, this] {
            return RunZoom([=] { return view->ZoomInByPoint(centre - (b - a) / 4, centre + (b - a) / 4, axis); });
        });
    case ID_GRAPH_ZOOM_OUT: {
        if (!axis_->IsZoomed())
            return false;
        const SeriesRange full = data_->GetRange();
        const double lo = (a + b) / 2 - (b - a), hi = (a + b) / 2 + (b - a);
        if (lo <= full.x0 && hi >= full.x1)
            return ZoomStep([=, this] { return RunZoom([=] { return view->ZoomOutFull(axis); }); });
        return ZoomStep([=, this] { return RunZoom([=] { return view->ZoomInByPoint(lo, hi, axis); }); });
    }
    case ID_GRAPH_ZOOM_CURSORS:
        return ZoomStep([=, this] { return RunZoom([=] { return view->ZoomInByCursor(axis); }); });
    case ID_GRAPH_ZOOM_FULL:
        return ZoomStep([=, this] {
            const bool y = mouseY_;
            if (mouseY_) {
                axis->SetYAuto();   // a y range the mouse fixed goes with the zoom
                mouseY_ = false;
            }
            return RunZoom([=] { return view->ZoomOutFull(axis); }) || y;
        });
    default:
        return false;
    }
}

Graph::ZoomState Graph::CurrentZoom() const
{
    ZoomState s;
    s.xZoomed = axis_ && axis_->IsZoomed();
    s.x0 = ctx_.x.GetMin();
    s.x1 = ctx_.x.GetMax();
    s.yFixed = mouseY_ && axis_ && !axis_->IsYAuto();
    s.y0 = ctx_.y.GetMin();
    s.y1 = ctx_.y.GetMax();
    return s;
}

bool Graph::ApplyZoom(const ZoomState& state)
{
    if (!view_ || !axis_)
        return false;
    if (state.yFixed)
        FixY(state.y0, state.y1);
    else if (mouseY_) {
        axis_->SetYAuto();
        mouseY_ = false;
    }
    ViewData* const view = view_;
    GraphAxis* const axis = axis_;
    if (XAutoRange()) {
        if (state.xZoomed)
            RunZoom([=] { return view->ZoomInByPoint(state.x0, state.x1, axis); });
        else
            RunZoom([=] { return view->ZoomOutFull(axis); });
    }
    UpdateGraph(true);
    return true;
}

bool Graph::ZoomStep(const std::function<bool()>& change, bool wheel)
{
    const ZoomState before = CurrentZoom();
    if (!change())
        return false;
    if (!(wheel && lastWheel_)) {
        back_.push_back(before);
        if (back_.size() > kZoomHistory)
            back_.erase(back_.begin());
    }
    forward_.clear();
    lastWheel_ = wheel;
    return true;
}

bool Graph::StepHistory(std::vector<ZoomState>& from, std::vector<ZoomState>& to)
{
    if (from.empty())
        return false;
    to.push_back(CurrentZoom());
    const ZoomState state = from.back();
    from.pop_back();
    lastWheel_ = false;
    return ApplyZoom(state);
}

bool Graph::ZoomBack()
{
    return StepHistory(back_, forward_);
}

bool Graph::ZoomForward()
{
    return StepHistory(forward_, back_);
}

bool Graph::ZoomXTo(double a, double b)
{
    if (!view_ || !DataAndAxisValid() || !XAutoRange() || !std::isfinite(a) || !std::isfinite(b))
        return false;
    if (a > b)
        std::swap(a, b);
    const double span = ctx_.x.GetMax() - ctx_.x.GetMin();
    if (!(b - a > std::fabs(span) * 1e-9))
        return false;   // narrower than the numbers resolve
    ViewData* const view = view_;
    GraphAxis* const axis = axis_;
    const SeriesRange full = data_->GetRange();
    if (a <= full.x0 && b >= full.x1) {
        if (!axis->IsZoomed())
            return false;   // everything is shown already
        return RunZoom([=] { return view->ZoomOutFull(axis); });
    }
    return RunZoom([=] { return view->ZoomInByPoint(a, b, axis); });
}

void Graph::FixY(double y0, double y1)
{
    axis_->SetYRange(std::min(y0, y1), std::max(y0, y1));
    mouseY_ = true;
    UpdateGraph(true);
}

bool Graph::ZoomAbout(double px, double py, double factor, bool vertical)
{
    if (!DataAndAxisValid() || !(factor > 0) || factor == 1.0)
        return false;
    return ZoomStep([=, this] {
        if (!vertical)
            return ZoomXTo(ctx_.x.GetPosInv(px + (ctx_.left - px) * factor),
                           ctx_.x.GetPosInv(px + (ctx_.right - px) * factor));
        const double y0 = ctx_.y.GetPosInv(py + (ctx_.bottom - py) * factor);
        const double y1 = ctx_.y.GetPosInv(py + (ctx_.top - py) * factor);
        if (!std::isfinite(y0) || !std::isfinite(y1) || !(std::fabs(y1 - y0) > 0))
            return false;
        FixY(y0, y1);
        return true;
    }, true);
}

bool Graph::ZoomToRect(double left, double top, double right, double bottom, double minHeight)
{
    if (!DataAndAxisValid())
        return false;
    return ZoomStep([=, this] {
        bool done = ZoomXTo(ctx_.x.GetPosInv(left), ctx_.x.GetPosInv(right));
        if (std::fabs(bottom - top) >= minHeight) {
            FixY(ctx_.y.GetPosInv(bottom), ctx_.y.GetPosInv(top));
            done = true;
        }
        return done;
    });
}

void Graph::BeginPan(bool wheel)
{
    panFrom_ = ctx_;
    if (!(wheel && lastWheel_)) {
        back_.push_back(CurrentZoom());
        if (back_.size() > kZoomHistory)
            back_.erase(back_.begin());
    }
    forward_.clear();
    lastWheel_ = wheel;
}

bool Graph::Pan(double dx, double dy)
{
    if (!DataAndAxisValid())
        return false;
    const DrawContext& from = panFrom_;
    bool moved = false;
    if (dx != 0 && axis_->IsZoomed() && XAutoRange()) {
        const SeriesRange full = data_->GetRange();
        double a = from.x.GetPosInv(from.left - dx), b = from.x.GetPosInv(from.right - dx);
        // Not beyond the data: the window stops at either end.
        if (a < full.x0) {
            b += full.x0 - a;
            a = full.x0;
        }
        if (b > full.x1) {
            a = std::max(full.x0, a - (b - full.x1));
            b = full.x1;
        }
        moved = ZoomXTo(a, b);
    }
    if (dy != 0 && !axis_->IsYAuto()) {
        const double y0 = from.y.GetPosInv(from.bottom - dy), y1 = from.y.GetPosInv(from.top - dy);
        if (std::isfinite(y0) && std::isfinite(y1)) {
            const bool mouse = mouseY_;
            FixY(y0, y1);
            mouseY_ = mouse;   // moving keeps whose range it is
            moved = true;
        }
    }
    return moved;
}

std::size_t Graph::SampleNearest(double px) const
{
    if (!data_)
        return std::size_t(-1);
    ReadGuard guard(data_);
    const std::size_t n = data_->GetnSamples();
    const std::size_t begin = data_->DrawBegin(n), end = data_->DrawEnd(n);
    if (begin >= end)
        return std::size_t(-1);
    auto xOf = [&](std::size_t i) { return view_ ? view_->xPosGet(i) : data_->xGet(i); };
    std::size_t best = begin;
    if (data_->IsAscending() && !ctx_.x.IsLogarithmic()) {
        const double x = ctx_.x.GetPosInv(px);
        const std::size_t i = std::max(begin, data_->xLowerBound(x, end));
        best = std::min(i, end - 1);
        if (i > begin && (i == end || std::fabs(data_->xGet(i - 1) - x) <= std::fabs(data_->xGet(best) - x)))
            best = i - 1;
    } else {
        double d = INFINITY;
        for (std::size_t i = begin; i < end; ++i) {
            const double di = std::fabs(ctx_.x.GetPos(xOf(i)) - px);
            if (di < d) {
                d = di;
                best = i;
            }
        }
    }
    return best;
}

std::string Graph::SampleText(double px, double py) const
{
    if (!plotRect_.contains(int(px), int(py)) || !DataAndAxisValid())
        return {};
    const std::size_t i = SampleNearest(px);
    if (i == std::size_t(-1))
        return {};
    double x, y;
    {
        ReadGuard guard(data_);
        if (i >= data_->GetnSamples())
            return {};
        x = data_->xGet(i);
        y = data_->yGet(i);
    }
    auto show = [](double value, const std::string& unit) {
        std::string shownUnit;
        FormatUnitValue(value, shownUnit, unit);
        char text[64];
        std::snprintf(text, sizeof text, "%.10g", value);
        return shownUnit.empty() ? std::string(text) : std::string(text) + " " + shownUnit;
    };
    const std::string name = view_ ? view_->GetPointName() : std::string("sample");
    return "x = " + show(x, ctx_.x.GetUnits()) + "\ny = " + show(y, ctx_.y.GetUnits()) + "\n" + name + " " +
           std::to_string(i + 1);
}

bool Graph::RunZoom(const std::function<bool()>& zoom)
{
    const bool done = zoom();
    if (done)
        UpdateGraph(true);
    return done;
}
