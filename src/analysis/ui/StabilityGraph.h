#pragma once
// The stability graph: over the series' own drawing (curves, error bars, guide slopes)
// the legend of the curves and the names of the guide slopes; its popup adds
// "Stability Options...".

#include "analysis/ui/DependentGraph.h"

class StabilityPlot;

class StabilityGraph : public DependentGraph {
public:
    explicit StabilityGraph(StabilityPlot& plot) : plot_(plot) {}
    ~StabilityGraph() override;

    bool CreateCustomPopupMenu(QMenu& menu, int menuId) override;
    void DrawCustomOverlay(QPainter& painter, const DrawContext& ctx) override;

    // "tau^-1/2" and the like for a slope of half/2.
    static std::string SlopeName(int half);

private:
    StabilityPlot& plot_;
};
