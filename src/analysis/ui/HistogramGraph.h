#pragma once
// The histogram graph: its popup (menu 199) and the value limits as two dashed
// vertical lines across the plot.

#include "analysis/ui/DependentGraph.h"

class DataSet;

class HistogramGraph : public DependentGraph {
public:
    explicit HistogramGraph(DataSet& set) : set_(set) {}
    ~HistogramGraph() override;

    // Menu 199: "Limited Histogram", "Full Histogram", a separator, "Limit Statistics
    // to data between cursors", "Reset limits"; none while there is nothing to show.
    bool CreateCustomPopupMenu(QMenu& menu, int menuId) override;
    // The low limit in the left-cursor colour, the high one in the right-cursor colour.
    void DrawCustomOverlay(QPainter& painter, const DrawContext& ctx) override;

protected:
    // A histogram zoom counts the samples again: on the analyses' worker, then redrawn.
    bool RunZoom(const std::function<bool()>& zoom) override;

private:
    DataSet& set_;
};
