#include "analysis/ui/StabilityGraph.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

#include <cmath>

#include "analysis/StabilityPlot.h"
#include "analysis/ui/AnalysisCommands.h"
#include "analysis/ui/GuideLabels.h"
#include "plotcore/DrawContext.h"
#include "plotcore/ui/PainterCanvas.h"

StabilityGraph::~StabilityGraph() = default;

std::string StabilityGraph::SlopeName(int half)
{
    switch (half) {
    case -2: return "\u03C4^-1";
    case -1: return "\u03C4^-1/2";
    case 0: return "\u03C4^0";
    case 1: return "\u03C4^+1/2";
    default: return "\u03C4^" + std::to_string(half) + "/2";
    }
}

void StabilityGraph::DrawGuideLabels(QPainter& painter, const DrawContext& ctx, const StabilityResult& result,
                                     const QRectF& legend)
{
    double tau0 = 0, sigma0 = 0;
    if (result.options.mode != StabilityMode::Deviations || !StabilityPlot::GuideAnchor(result, tau0, sigma0))
        return;
    labels_.scene.plot = QRectF(ctx.left, ctx.top, ctx.right - ctx.left, ctx.bottom - ctx.top);
    labels_.scene.legend = legend;
    // The marks and bars as StabilityPlot::Draw draws them, a pixel wider.
    const double cap = 3 * ctx.logPixel + 1;
    for (const stability::StabilityCurve& c : result.curves) {
        QPointF last;
        bool first = true;
        for (const stability::StabilityPoint& p : c.points) {
            if (!(p.deviation > 0))
                continue;
            const QPointF at(ctx.x.GetPos(p.tau), ctx.y.GetPos(p.deviation));
            labels_.scene.points.push_back(QRectF(at.x() - cap, at.y() - cap, 2 * cap, 2 * cap));
            if (p.lower > 0 && std::isfinite(p.upper))
                labels_.scene.points.push_back(
                    QRectF(QPointF(at.x() - cap, ctx.y.GetPos(p.upper)), QPointF(at.x() + cap, ctx.y.GetPos(p.lower)))
                        .normalized());
            if (!first)
                labels_.scene.curves.push_back(QLineF(last, at));
            last = at;
            first = false;
        }
    }
    std::vector<QLineF> guides;
    std::vector<QSizeF> sizes;
    std::vector<QString> names;
    const QFontMetricsF fm(painter.font());
    for (int half : StabilityPlot::kGuideHalfSlopes) {
        const double tau1 = ctx.x.GetMax();
        const QLineF whole(ctx.x.GetPos(tau0), ctx.y.GetPos(sigma0), ctx.x.GetPos(tau1),
                           ctx.y.GetPos(StabilityPlot::GuideSigma(tau0, sigma0, half, tau1)));
        if (const auto inside = ClipToRect(whole, labels_.scene.plot)) {
            names.push_back(QString::fromStdString(SlopeName(half)));
            guides.push_back(*inside);
            sizes.push_back(QSizeF(fm.horizontalAdvance(names.back()), fm.height()));
        }
    }
    const auto placed = PlaceGuideLabels(labels_.scene, guides, sizes);
    painter.setPen(PainterCanvas::ToQColor(ctx.colors[GraphColors::WeakenedLine]));
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (placed[i]) {
            labels_.rects.push_back(*placed[i]);
            painter.drawText(QPointF(placed[i]->left(), placed[i]->top() + fm.ascent()), names[i]);
        }
}

bool StabilityGraph::CreateCustomPopupMenu(QMenu& menu, int menuId)
{
    if (!DependentGraph::CreateCustomPopupMenu(menu, menuId))
        return false;
    menu.addSeparator();
    menu.addAction(QStringLiteral("Stability &Options..."))->setData(int(ID_STABILITY_OPTIONS));
    return true;
}

void StabilityGraph::DrawCustomOverlay(QPainter& painter, const DrawContext& ctx)
{
    const auto result = plot_.Current();
    labels_ = {};
    const QFontMetrics fm(painter.font());
    const QColor text = PainterCanvas::ToQColor(ctx.colors[GraphColors::Text]);
    painter.save();
    if (!result->error.empty()) {
        painter.setPen(text);
        painter.drawText(QRectF(ctx.left, ctx.top, ctx.right - ctx.left, ctx.bottom - ctx.top),
                         Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(result->error));
        painter.restore();
        return;
    }
    // The legend: one row per curve, top right.
    std::vector<std::pair<QString, std::uint32_t>> rows;
    if (result->options.mode == StabilityMode::Deviations) {
        for (std::size_t k = 0; k < result->curves.size(); ++k)
            rows.push_back({QString::fromUtf8(stability::DeviationKey(result->curves[k].kind).data(),
                                              int(stability::DeviationKey(result->curves[k].kind).size()))
                                .toUpper(),
                            StabilityPlot::CurveColor(k, ctx.color)});
    } else {
        rows.push_back({QString::fromStdString(AxisTextsOf(*result).yName), ctx.color});
    }
    int width = 0;
    for (const auto& r : rows)
        width = std::max(width, fm.horizontalAdvance(r.first));
    const int line = fm.height();
    const double sample = 3 * line / 2.0;
    const double right = ctx.right - 6, left = right - width - sample - 14, top = ctx.top + 6;
    const QRectF legend(left, top, right - left, rows.size() * line + 6);
    painter.setPen(PainterCanvas::ToQColor(ctx.colors[GraphColors::GridFrame]));
    painter.setBrush(PainterCanvas::ToQColor(ctx.colors[ctx.highlighted ? GraphColors::ActiveBackground
                                                                          : GraphColors::NonActiveBackground]));
    painter.drawRect(legend);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = top + 3 + i * line + line / 2.0;
        painter.setPen(QPen(PainterCanvas::ToQColor(rows[i].second), 2 * ctx.logPixel));
        painter.drawLine(QPointF(left + 4, y), QPointF(left + 4 + sample, y));
        painter.setPen(text);
        painter.drawText(QPointF(left + 10 + sample, y + fm.ascent() / 2.0 - 1), rows[i].first);
    }
    DrawGuideLabels(painter, ctx, *result, legend);
    painter.restore();
}
