#pragma once
// The stability graph: over the series' own drawing (curves, error bars, guide slopes)
// the legend of the curves and the names of the guide slopes; its popup adds
// "Stability Options...".

#include "analysis/ui/DependentGraph.h"
#include "analysis/ui/GuideLabels.h"

class StabilityPlot;
struct StabilityResult;

class StabilityGraph : public DependentGraph {
public:
    explicit StabilityGraph(StabilityPlot& plot) : plot_(plot) {}
    ~StabilityGraph() override;

    bool CreateCustomPopupMenu(QMenu& menu, int menuId) override;
    void DrawCustomOverlay(QPainter& painter, const DrawContext& ctx) override;

    // "tau^-1/2" and the like for a slope of half/2.
    static std::string SlopeName(int half);

    // The guides' names as last drawn: what they were placed among, and their rectangles.
    struct GuideLabelLayout {
        GuideLabelScene scene;
        std::vector<QRectF> rects;
    };
    const GuideLabelLayout& LastGuideLabels() const { return labels_; }

private:
    void DrawGuideLabels(QPainter& painter, const DrawContext& ctx, const StabilityResult& result,
                         const QRectF& legend);

    StabilityPlot& plot_;
    GuideLabelLayout labels_;
};
