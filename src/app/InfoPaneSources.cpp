#include "app/InfoPaneSources.h"

#include "analysis/DataSet.h"
#include "analysis/TimestampFunction.h"
#include "counter/CounterModel.h"
#include "counter/SettingsSummary.h"
#include "datafiles/FileSettingsRecord.h"

std::string MeasurementDataText()
{
    DataSet& data = DataSet::Instance();
    const auto record = data.SettingsRecord();
    if (!record)
        return {};
    std::string text = "Date and Time:\n  " + data.DateTimeText() + " \n\n";
    if (const auto model = ModelOfRecord(*record))
        ComposeSettingsSummary(*model, text);
    return text;
}

InfoLimits StatisticsLimits()
{
    DataSet& data = DataSet::Instance();
    InfoLimits limits;
    if (const DataSet::Limits values = data.ValueLimits(); values.Set()) {
        limits.valueLimits = true;
        limits.valueLow = values.low;
        limits.valueHigh = values.high;
    }
    if (const DataSet::Limits interval = data.IntervalLimits(); interval.Set()) {
        limits.intervalLimits = true;
        limits.intervalLow = interval.low;
        limits.intervalHigh = interval.high;
    }
    const ViewData* series = data.ViewSeries();
    limits.xUnit = series->GetxUnits();
    limits.yUnit = series->GetyUnits();
    return limits;
}

bool SlopeRowsApply()
{
    const DataSet& data = DataSet::Instance();
    if (data.Kind() != SeriesKind::Timestamp)
        return false;
    const int shown = data.CurrentFunction();   // 0: the raw events, else function + 1
    return shown == 0 || shown - 1 == TimestampFunction::EventCount;
}

StabilityTable StabilityTableOfData()
{
    return MakeStabilityTable(*DataSet::Instance().Stability().Current());
}
