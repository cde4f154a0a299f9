#include "analysis/ui/CStabilityGraphView.h"

#include "analysis/DataSet.h"
#include "analysis/ui/AnalysisCommands.h"
#include "analysis/ui/CStabilityOptionsDialog.h"
#include "analysis/ui/StabilityGraph.h"
#include "plotcore/GraphAxis.h"

CStabilityGraphView::CStabilityGraphView(DataSet& set, QWidget* parent)
    : CGraphPane(set, set.StabilityAxes(), std::make_unique<StabilityGraph>(set.Stability()), parent)
{
    AddViewData(&set.Stability());
    RefreshAxes();
}

CStabilityGraphView::~CStabilityGraphView() = default;

void CStabilityGraphView::RefreshAxes()
{
    const StabilityAxisTexts texts = AxisTextsOf(*Data().Stability().Current());
    Data().StabilityAxes().SetScaleFlags(true, texts.yLogarithmic);
    SetAxisNames(texts.xName, texts.yName);
}

void CStabilityGraphView::ApplyOptions(const StabilityViewOptions& options)
{
    Data().Stability().SetOptions(options);
    Data().ReanalyseStability();
}

bool CStabilityGraphView::RunOptionsDialog()
{
    const StabilityViewOptions before = Data().Stability().Options();
    CStabilityOptionsDialog dialog(before, this);
    if (dialog.exec() != QDialog::Accepted || dialog.Options() == before)
        return false;
    ApplyOptions(dialog.Options());
    return true;
}

bool CStabilityGraphView::OnCommand(int id)
{
    if (id != ID_STABILITY_OPTIONS)
        return false;
    RunOptionsDialog();
    return true;
}

LRESULT CStabilityGraphView::HandleMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == UM_ANALYSIS_INTERVAL) {
        Data().ReanalyseStability();
        return 0;
    }
    if (msg == UM_GRAPH_UPDATE) {
        RefreshAxes();
        platform::PostMessageTo(Data().InfoPaneWindow(), UM_STABILITY_TABLE);
    }
    return CGraphPane::HandleMessage(msg, wParam, lParam);
}
