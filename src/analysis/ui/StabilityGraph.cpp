#include "analysis/ui/StabilityGraph.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

#include <cmath>

#include "analysis/StabilityPlot.h"
#include "analysis/ui/AnalysisCommands.h"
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
    // The guides' names where they leave the plot (right edge, or top or bottom).
    double tau0 = 0, sigma0 = 0;
    if (result->options.mode == StabilityMode::Deviations && StabilityPlot::GuideAnchor(*result, tau0, sigma0)) {
        painter.setPen(PainterCanvas::ToQColor(ctx.colors[GraphColors::WeakenedLine]));
        for (int half : StabilityPlot::kGuideHalfSlopes) {
            const double tau1 = ctx.x.GetMax();
            const double sigma1 = sigma0 * std::pow(tau1 / tau0, half / 2.0);
            double px = ctx.x.GetPos(tau1), py = ctx.y.GetPos(sigma1);
            const double y0 = ctx.y.GetPos(sigma0), x0 = ctx.x.GetPos(tau0);
            if (py < ctx.top || py > ctx.bottom) {
                const double edge = py < ctx.top ? ctx.top + fm.ascent() + 4 : ctx.bottom - 4;
                px = x0 + (px - x0) * (edge - y0) / (py - y0);
                py = edge;
            }
            const QString name = QString::fromStdString(SlopeName(half));
            painter.drawText(QPointF(std::min(px, ctx.right - fm.horizontalAdvance(name) - 4), py - 3), name);
        }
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
    painter.setPen(PainterCanvas::ToQColor(ctx.colors[GraphColors::GridFrame]));
    painter.setBrush(PainterCanvas::ToQColor(ctx.colors[ctx.highlighted ? GraphColors::ActiveBackground
                                                                          : GraphColors::NonActiveBackground]));
    painter.drawRect(QRectF(left, top, right - left, rows.size() * line + 6));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = top + 3 + i * line + line / 2.0;
        painter.setPen(QPen(PainterCanvas::ToQColor(rows[i].second), 2 * ctx.logPixel));
        painter.drawLine(QPointF(left + 4, y), QPointF(left + 4 + sample, y));
        painter.setPen(text);
        painter.drawText(QPointF(left + 10 + sample, y + fm.ascent() / 2.0 - 1), rows[i].first);
    }
    painter.restore();
}
