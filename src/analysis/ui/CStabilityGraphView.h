#pragma once
// The stability graph: the data set's stability series on log-log axes (L(f) on a
// logarithmic frequency and a dB axis), recomputed on the analyses' worker when asked
// (UM_ANALYSIS_INTERVAL) and redrawn on UM_GRAPH_UPDATE, which it also passes to the
// information pane as UM_STABILITY_TABLE. The popup's "Stability Options..." runs the
// options dialog; a change recomputes.

#include "analysis/StabilityPlot.h"
#include "analysis/ui/CGraphPane.h"

class CStabilityGraphView : public CGraphPane {
    Q_OBJECT
public:
    explicit CStabilityGraphView(DataSet& set, QWidget* parent = nullptr);
    ~CStabilityGraphView() override;

    // The options dialog; on OK the new options are computed. True when they changed.
    bool RunOptionsDialog();
    // New options: recomputed on the worker.
    void ApplyOptions(const StabilityViewOptions& options);

protected:
    bool OnCommand(int id) override;
    LRESULT HandleMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void RefreshAxes();
};
