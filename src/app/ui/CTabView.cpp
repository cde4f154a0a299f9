#include "app/ui/CTabView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QTableWidget* CreateList(int rows, QWidget* parent)
{
    auto* list = new QTableWidget(rows, 3, parent);
    list->setHorizontalHeaderLabels({QStringLiteral("*"), QStringLiteral("Values"), QStringLiteral("Units")});
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->setWordWrap(false);   // a value on one line, rows as high as the text
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            list->setItem(r, c, new QTableWidgetItem());
    return list;
}

void FitColumns(QTableWidget* list);

void SetRow(QTableWidget* list, int row, const InfoCell& cell)
{
    if (list->columnSpan(row, 0) > 1)
        return;   // a group title
    list->item(row, 1)->setText(QString::fromStdString(cell.value));
    list->item(row, 2)->setText(QString::fromStdString(cell.unit));
    FitColumns(list);
}

// The label and unit columns as wide as their widest text, the values the rest.
void FitColumns(QTableWidget* list)
{
    const QFontMetrics metrics(list->font());
    int widths[3] = {0, 0, 0};
    for (int c : {0, 2}) {
        if (QTableWidgetItem* header = list->horizontalHeaderItem(c))
            widths[c] = list->horizontalHeader()->fontMetrics().horizontalAdvance(header->text());
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->columnSpan(r, c) == 1)
                if (QTableWidgetItem* item = list->item(r, c))
                    widths[c] = std::max(widths[c], metrics.horizontalAdvance(item->text()));
    }
    const int padding = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 12;
    list->setColumnWidth(0, widths[0] + padding);
    list->setColumnWidth(2, widths[2] + padding);
}

// Rows 0, 3 and 6 name the cursors of the rows below them.
void AddGroupTitles(QTableWidget* list)
{
    const struct { int row; const char* title; } titles[] = {
        {0, "Left cursor"}, {3, "Right cursor"}, {6, "Between cursors"}};
    for (const auto& t : titles) {
        QTableWidgetItem* item = list->item(t.row, 0);
        item->setText(QString::fromUtf8(t.title));
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        list->setSpan(t.row, 0, 1, 3);
    }
}

} // namespace

CTabView::CTabView(WindowHandle frame, QWidget* parent)
    : QWidget(parent), frame_(frame)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateHeader());

    tabs_ = new QTabWidget(this);
    tabs_->setTabPosition(QTabWidget::South);
    text_ = new QTextEdit(tabs_);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QTextEdit::NoWrap);
    tabs_->addTab(text_, QStringLiteral("Measurement Data"));
    tabs_->addTab(CreateGraphDataPage(), QStringLiteral("Graph Data    "));
    tabs_->addTab(CreateStabilityPage(), QStringLiteral("Stability"));
    tabs_->setCurrentIndex(0);
    layout->addWidget(tabs_, 1);
}

QSize CTabView::sizeHint() const
{
    // Both tabs in full, and room for the settings lines of the Measurement Data page.
    const int tabs = tabs_->tabBar()->sizeHint().width() + 8;
    const QFontMetrics metrics = fontMetrics();
    const int text = metrics.horizontalAdvance(QStringLiteral("Firmware: V1.04 2008-09-08")) + 40;
    // A readout row of 13 digits: label, value and unit with their margins, the scroll bar.
    const int readout = metrics.horizontalAdvance(QStringLiteral("dy/dx -0.0051150068933e-10 MHz/s")) + 3 * 16
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    return QSize(std::max({tabs, text, readout}), QWidget::sizeHint().height());
}

QWidget* CTabView::CreateHeader()
{
    auto* header = new QWidget(this);
    header->setFixedHeight(24);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(QStringLiteral("Capture Data"), header), 1);
    auto* close = new QToolButton(header);
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QToolButton::clicked, this, [this] { platform::SendMessageTo(frame_, UM_CLOSE_INFO_PANE); });
    row->addWidget(close);
    return header;
}

QWidget* CTabView::CreateGraphDataPage()
{
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(1, 5, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Cursors Readout"), page));
    readout_ = CreateList(InfoPaneState::kReadoutRows, page);
    for (int r = 0; r < InfoPaneState::kReadoutRows; ++r)
        readout_->item(r, 0)->setText(QString::fromUtf8(InfoPaneState::ReadoutLabel(r)));
    AddGroupTitles(readout_);
    FitColumns(readout_);
    layout->addWidget(readout_, InfoPaneState::kReadoutRows);
    statisticsTitle_ = new QLabel(QStringLiteral("Statistic Parameters"), page);
    layout->addWidget(statisticsTitle_);
    statistics_ = CreateList(InfoPaneState::kStatisticRows, page);
    for (int r = 0; r < InfoPaneState::kStatisticRows; ++r)
        statistics_->item(r, 0)->setText(QString::fromUtf8(InfoPaneState::StatisticLabel(r)));
    FitColumns(statistics_);
    layout->addWidget(statistics_, InfoPaneState::kStatisticRows);
    // The statistics need no more room than their rows; the readout gets the rest.
    statistics_->setMaximumHeight(statistics_->horizontalHeader()->sizeHint().height()
                                  + InfoPaneState::kStatisticRows * statistics_->verticalHeader()->defaultSectionSize()
                                  + 2 * statistics_->frameWidth());
    return page;
}

QWidget* CTabView::CreateStabilityPage()
{
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(1, 5, 1, 1);
    stabilityTitle_ = new QLabel(page);
    stabilityTitle_->setWordWrap(true);
    layout->addWidget(stabilityTitle_);
    stability_ = new QTableWidget(0, 0, page);
    stability_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stability_->verticalHeader()->hide();
    layout->addWidget(stability_, 1);
    return page;
}

void CTabView::RefreshStabilityTable()
{
    const StabilityTable table = tableSource_ ? tableSource_() : StabilityTable();
    stabilityTitle_->setText(QString::fromStdString(table.title));
    stability_->clear();
    stability_->setColumnCount(int(table.headers.size()));
    stability_->setRowCount(int(table.rows.size()));
    QStringList headers;
    for (const std::string& h : table.headers)
        headers << QString::fromStdString(h);
    stability_->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < int(table.rows.size()); ++r)
        for (int c = 0; c < int(table.rows[r].size()) && c < stability_->columnCount(); ++c)
            stability_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(table.rows[r][c])));
    stability_->resizeColumnsToContents();
}

QString CTabView::StabilityTitle() const { return stabilityTitle_->text(); }

void CTabView::SetSources(TextSource text, LimitsSource limits, RowsSource slopeRows)
{
    textSource_ = std::move(text);
    limitsSource_ = std::move(limits);
    slopeRows_ = std::move(slopeRows);
}

int CTabView::CurrentPage() const { return tabs_->currentIndex(); }
void CTabView::SelectPage(int page) { tabs_->setCurrentIndex(page); }
QString CTabView::StatisticsTitle() const { return statisticsTitle_->text(); }
QString CTabView::MeasurementText() const { return text_->toPlainText(); }

LRESULT CTabView::HandleMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    const int row = InfoPaneState::RowOfMessage(msg);
    const auto* value = reinterpret_cast<const double*>(wParam);
    const auto* units = reinterpret_cast<const char*>(lParam);
    switch (msg) {
    case UM_READOUT_DN:
        state_.SetCount(static_cast<long>(static_cast<std::intptr_t>(wParam)), units);
        break;
    case UM_READOUT_DYDX:
    case UM_READOUT_DXDY:
        state_.SetReadout(row, slopeRows_ && slopeRows_() ? value : nullptr, units);
        break;
    case UM_INFO_UPDATE:
        state_.SetStatistics(reinterpret_cast<const StatisticParameters*>(wParam), units);
        return 0;
    case UM_INFO_REFRESH:
        RefreshStatistics();
        return 0;
    case UM_MEASUREMENT_TEXT:
        RebuildMeasurementText();
        return 0;
    case UM_STABILITY_TABLE:
        RefreshStabilityTable();
        return 0;
    case UM_SHOW_GRAPH_DATA:
        tabs_->setCurrentIndex(1);
        return 0;
    default:
        if (row < 0)
            return 0;
        state_.SetReadout(row, value, units);
        break;
    }
    SetRow(readout_, row, state_.Readout(row));
    return 0;
}

void CTabView::RebuildMeasurementText()
{
    state_.ClearReadout();
    ShowCells();
    statisticsTitle_->setText(QString::fromStdString(state_.StatisticsTitle(InfoLimits())));
    text_->setPlainText(QString::fromStdString(textSource_ ? textSource_() : std::string()));
}

void CTabView::RefreshStatistics()
{
    const InfoLimits limits = limitsSource_ ? limitsSource_() : InfoLimits();
    state_.RefreshStatistics();
    statisticsTitle_->setText(QString::fromStdString(state_.StatisticsTitle(limits)));
    for (int r = 0; r < InfoPaneState::kStatisticRows; ++r)
        SetRow(statistics_, r, state_.Statistic(r));
}

void CTabView::ShowCells()
{
    for (int r = 0; r < InfoPaneState::kReadoutRows; ++r)
        SetRow(readout_, r, state_.Readout(r));
    for (int r = 0; r < InfoPaneState::kStatisticRows; ++r)
        SetRow(statistics_, r, state_.Statistic(r));
}

std::string CTabView::PrintText() const
{
    if (tabs_->currentIndex() == 0)
        return text_->toPlainText().left(4000).toStdString();
    if (tabs_->currentIndex() == kStabilityPage) {
        const StabilityTable table = tableSource_ ? tableSource_() : StabilityTable();
        std::string text = table.title + "\n";
        auto line = [&text](const std::vector<std::string>& cells) {
            for (std::size_t i = 0; i < cells.size(); ++i)
                text += (i ? "\t" : "") + cells[i];
            text += "\n";
        };
        line(table.headers);
        for (const auto& row : table.rows)
            line(row);
        return text;
    }
    return state_.GraphDataText(limitsSource_ ? limitsSource_() : InfoLimits());
}

void CTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    platform::SendMessageTo(frame_, UM_RELAYOUT_PANES);
}
