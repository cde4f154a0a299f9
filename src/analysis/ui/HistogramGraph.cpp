#include "analysis/ui/HistogramGraph.h"

#include <QAction>
#include <QMenu>


#include "analysis/DataSet.h"
#include "analysis/HistogramAnalysis.h"
#include "analysis/ui/AnalysisCommands.h"
#include "analysis/ui/LimitLine.h"
#include "plotcore/ui/CSingleGraphView.h"

HistogramGraph::~HistogramGraph() = default;

bool HistogramGraph::RunZoom(const std::function<bool()>& zoom)
{
    if (!Owner())
        return DependentGraph::RunZoom(zoom);
    set_.RunInBackground(zoom, Owner()->Handle());
    return true;
}

bool HistogramGraph::CreateCustomPopupMenu(QMenu& menu, int menuId)
{
    if (menuId != HistogramAnalysis::kMenuId || !DataAndAxisValid())
        return false;
    menu.addAction("Limited Histogram\tCtrl+ +")->setData(ID_GRAPH_ZOOM_CURSORS);
    menu.addAction("Full Histogram\tCtrl+ -")->setData(ID_GRAPH_ZOOM_FULL);
    menu.addSeparator();
    menu.addAction("Limit Statistics to data between cursors")->setData(ID_LIMIT_TO_CURSORS);
    menu.addAction("Reset limits")->setData(ID_RESET_LIMITS);
    return true;
}

void HistogramGraph::DrawCustomOverlay(QPainter& painter, const DrawContext& ctx)
{
    const DataSet::Limits values = set_.ValueLimits();
    if (!values.Set())
        return;
    const double low = ctx.x.GetPixelCentre(values.low), high = ctx.x.GetPixelCentre(values.high);
    DrawLimitLine(painter, QLineF(low, ctx.top, low, ctx.bottom), ctx.colors[GraphColors::LeftCursor],
                  ctx.logPixel);
    DrawLimitLine(painter, QLineF(high, ctx.top, high, ctx.bottom), ctx.colors[GraphColors::RightCursor],
                  ctx.logPixel);
}
