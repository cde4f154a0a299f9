#pragma once
// The information pane: a header bar with a close button and three pages, "Measurement
// Data" (when and how the data was taken), "Graph Data    " (cursor readout and
// statistics) and "Stability" (the stability view's table of values, refreshed on
// UM_STABILITY_TABLE). Fed by window messages from the graph views and the data set.

#include <QWidget>
#include <functional>
#include <string>

#include "analysis/StabilityPlot.h"
#include "app/ui/InfoPaneState.h"
#include "platform/Messages.h"

class QLabel;
class QTabWidget;
class QTableWidget;
class QTextEdit;

class CTabView : public QWidget, public platform::MessageTarget {
    Q_OBJECT
public:
    // The Measurement Data text ("" when the data set holds no settings record).
    using TextSource = std::function<std::string()>;
    using LimitsSource = std::function<InfoLimits()>;
    // Whether the dy/dx and dx/dy rows apply (raw timestamps showing the raw events or
    // the event count).
    using RowsSource = std::function<bool()>;

    // frame: where UM_CLOSE_INFO_PANE and UM_RELAYOUT_PANES go.
    explicit CTabView(WindowHandle frame, QWidget* parent = nullptr);

    void SetSources(TextSource text, LimitsSource limits, RowsSource slopeRows);
    using TableSource = std::function<StabilityTable()>;
    void SetStabilitySource(TableSource table) { tableSource_ = std::move(table); }
    static constexpr int kStabilityPage = 2;

    static constexpr double kPrintScale = 0.5;
    // The text of the selected page for printing (the Measurement Data text is cut to
    // 4000 characters).
    std::string PrintText() const;

    int CurrentPage() const;
    void SelectPage(int page);
    const InfoPaneState& State() const { return state_; }
    QTableWidget* ReadoutList() const { return readout_; }
    QTableWidget* StatisticsList() const { return statistics_; }
    QString StatisticsTitle() const;
    QString MeasurementText() const;
    QTableWidget* StabilityList() const { return stability_; }
    QString StabilityTitle() const;
    // Wide enough for both tabs and the settings text: the width at first start.
    QSize sizeHint() const override;

protected:
    LRESULT HandleMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* CreateHeader();
    QWidget* CreateGraphDataPage();
    void RebuildMeasurementText();
    void RefreshStatistics();
    void ShowCells();
    QWidget* CreateStabilityPage();
    void RefreshStabilityTable();

    WindowHandle frame_;
    InfoPaneState state_;
    TextSource textSource_;
    LimitsSource limitsSource_;
    RowsSource slopeRows_;
    QTabWidget* tabs_ = nullptr;
    QTextEdit* text_ = nullptr;
    QTableWidget* readout_ = nullptr;
    QLabel* statisticsTitle_ = nullptr;
    QTableWidget* statistics_ = nullptr;
    TableSource tableSource_;
    QLabel* stabilityTitle_ = nullptr;
    QTableWidget* stability_ = nullptr;
};
