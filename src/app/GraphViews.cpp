#include "app/GraphViews.h"

#include "analysis/DataSet.h"
#include "analysis/ui/CDataGraphView.h"
#include "analysis/ui/CFFTGraphView.h"
#include "analysis/ui/CHistogramGraphView.h"
#include "analysis/ui/CSmoothGraphView.h"
#include "analysis/ui/CStabilityGraphView.h"

QWidget* CreateGraphView(GraphKind kind, QWidget* parent)
{
    DataSet& set = DataSet::Instance();
    switch (kind) {
    case GraphSpectrum: return new CFFTGraphView(set, parent);
    case GraphSmooth: return new CSmoothGraphView(set, parent);
    case GraphHistogram: return new CHistogramGraphView(set, parent);
    case GraphStability: return new CStabilityGraphView(set, parent);
    default: return new CDataGraphView(set, parent);
    }
}

void MarkViewActive(QWidget* view, bool active)
{
    if (auto* graph = qobject_cast<CSingleGraphView*>(view))
        graph->SetActive(active);
    if (active)
        view->setFocus();
}
