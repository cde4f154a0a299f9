#include "analysis/ui/DataGraph.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cmath>

#include "analysis/DataSet.h"
#include "analysis/ui/AnalysisCommands.h"
#include "analysis/ui/LimitLine.h"
#include "plotcore/SourceData.h"

DataGraph::~DataGraph() = default;

bool DataGraph::CreateCustomPopupMenu(QMenu& menu, int menuId)
{
    const SourceData* series = set_.ViewSeries();
    const bool hasSamples = series && series->GetnSamples() > 0;
    const int functions = std::min(set_.FunctionCount(), ID_FUNCTION_LAST - ID_FUNCTION_FIRST + 1);
    if (hasSamples && functions > 0) {
        const int current = set_.CurrentFunction();
        for (int i = 0; i < functions; ++i) {
            QAction* a = menu.addAction(QString::fromStdString(set_.FunctionName(i)));
            a->setData(ID_FUNCTION_FIRST + i);
            a->setCheckable(true);
            a->setChecked(i == current);
            a->setEnabled(set_.FunctionAvailable(i));
        }
        menu.addSeparator();
    }
    if (!Graph::CreateCustomPopupMenu(menu, menuId))
        return false;
    if (set_.IsAnalyzable()) {
        menu.addSeparator();
        menu.addAction("Limit Tools to Data between cursors")->setData(ID_LIMIT_TO_CURSORS);
        menu.addAction("Reset limits")->setData(ID_RESET_LIMITS);
    }
    return true;
}

void DataGraph::DrawCustomOverlay(QPainter& painter, const DrawContext& ctx)
{
    const DataSet::Limits values = set_.ValueLimits(), interval = set_.IntervalLimits();
    if (!values.Set() && !interval.Set())
        return;
    const double left = interval.Set() ? ctx.x.GetPixelCentre(interval.low) : ctx.left + 0.5;
    const double right = interval.Set() ? ctx.x.GetPixelCentre(interval.high) : ctx.right - 0.5;
    const double bottom = values.Set() ? ctx.y.GetPixelCentre(values.low) : ctx.bottom - 0.5;
    const double top = values.Set() ? ctx.y.GetPixelCentre(values.high) : ctx.top + 0.5;
    const std::uint32_t low = ctx.colors[GraphColors::LeftCursor], high = ctx.colors[GraphColors::RightCursor];
    if (interval.Set()) {
        DrawLimitLine(painter, QLineF(left, top, left, bottom), low, ctx.logPixel);
        DrawLimitLine(painter, QLineF(right, top, right, bottom), high, ctx.logPixel);
    }
    if (values.Set()) {
        DrawLimitLine(painter, QLineF(left, bottom, right, bottom), low, ctx.logPixel);
        DrawLimitLine(painter, QLineF(left, top, right, top), high, ctx.logPixel);
    }
}
