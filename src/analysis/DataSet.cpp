#include "analysis/DataSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "analysis/TotalizeValue.h"
#include "capture/CaptureHost.h"
#include "counter/CaptureType.h"
#include "counter/SettingsAccessor.h"
#include "datafiles/BackupTarget.h"
#include "counter/CounterModel.h"
#include "counter/MeasurementFunction.h"

namespace {

std::string UnitOf(const FileSettingsRecord& r)
{
    if (r.captureType == CaptureWaveform)
        return "V";
    const MeasurementFunction* f = FindFunction(r.functions, r.settings.function);
    return f ? std::string(f->unit) : std::string();
}

} // namespace

DataSet& DataSet::Instance()
{
    static DataSet& instance = [] () -> DataSet& {
        static DataSet set;
        DataSetPort::SetCurrent(&set);
        return set;
    }();
    return instance;
}

DataSet::DataSet()
{
    stabilityAxes_.SetScaleFlags(true, true);
    InitAnalyses();
    functionCache_ = FunctionCache();
}

DataSet::~DataSet()
{
    if (DataSetPort::Current() == this)
        DataSetPort::SetCurrent(nullptr);
    live_.Stop();
    StopCalculations();
    spectrum_.Term();
    smooth_.Term();
    histogram_.Term();
    stability_.Term();
}

ViewData* DataSet::ViewSeries() const
{
    switch (kind_.load()) {
    case SeriesKind::Timestamp: return const_cast<TimestampSeries&>(timestamp_).Shown();
    case SeriesKind::Totalize: return &const_cast<TotalizeSeries&>(totalize_).Function();
    default: return source_.load();
    }
}

// The stability job on the worker never runs while the analyses get their parent: a
// running one is asked to stop and waited for.
void DataSet::InitAnalyses()
{
    stability_.StopHandle().Set();
    std::lock_guard pause(stabilityRun_);
    stability_.StopHandle().Reset();
    ViewData* view = ViewSeries();
    const std::string units = view->GetyUnits();
    spectrum_.Init("FFT", view);
    smooth_.Init("Smooth", view);
    histogram_.Init("Histogram", view);
    stability_.Init("Stability", view);
    for (Analysis* a : {static_cast<Analysis*>(&spectrum_), static_cast<Analysis*>(&smooth_),
                        static_cast<Analysis*>(&histogram_)}) {
        a->SetUnits(units);
        a->SetInterval(intervalFrom_, intervalTo_);
    }
    const int f = CurrentFunction();
    const bool counts = kind_ == SeriesKind::Totalize && f != TotalizeRatio;
    sourceAxes_.SetTotalizeFlags(counts, counts);
    logScales_ = kind_ == SeriesKind::Timestamp &&
                 (f - 1 == TimestampFunction::Adev || f - 1 == TimestampFunction::Madev);
}

void DataSet::ChangeKind(SeriesKind kind)
{
    if (kind == kind_.load())
        return;
    ViewData* next = &plain_;
    if (kind == SeriesKind::Timestamp)
        next = &timestamp_;
    else if (kind == SeriesKind::Totalize)
        next = &totalize_;
    source_.load()->Term();
    next->Init(SourceSeries::kName, nullptr);
    source_ = next;
    kind_ = kind;
    InitAnalyses();
    functionCache_ = FunctionCache();
}

void DataSet::StartTransfer(int captureType)
{
    Clear();
    source_.load()->InitDataTransfer(captureType == CaptureWaveform);
    SetAnalysesReceiving(true);
    updateDue_ = false;
    blockCount_ = 0;
    blockStart_ = 0;
}

// While the data arrives, the graphs of the analyses only widen their axes.
void DataSet::SetAnalysesReceiving(bool on)
{
    spectrum_.SetReceiving(on);
    smooth_.SetReceiving(on);
    histogram_.SetReceiving(on);
}

void DataSet::BeginPass(int captureType)
{
    live_.Stop();
    ChangeKind(SeriesKindOfCaptureType(captureType));
    if (kind_ == SeriesKind::Totalize) {
        int stopSource = 0;
        SettingsAccessor().StopArmingChannel(&stopSource, false);
        if (stopSource == counter_channel::A)
            SelectFunction(TotalizeB);
        else if (stopSource == counter_channel::B)
            SelectFunction(TotalizeA);
    }
    // A preset belongs to the pass that made it.
    sourceAxes_.PresetDisable();
    sourceAxes_.SetUnits("", "");
    StartTransfer(captureType);
    BackupTarget::Current()->BeginBackup();
    live_.ResetSignals();
    SendToViews(UM_GRAPH_UPDATE);
    liveAnalyses_ = captureType != CaptureWaveform;
    if (liveAnalyses_ && IsAnalyzable())
        live_.Start(views_.histogram, views_.spectrum, views_.smooth);
}

bool DataSet::AddSample(double x, double y, bool slope)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    BackupTarget::Current()->BackupSample(x, y, 0, !slope);
    return source_.load()->Add(x, y, slope);
}

std::size_t DataSet::AddSamples(const double* x, const double* y, std::size_t n, bool slope)
{
    ViewData* source = source_.load();
    BackupTarget* backup = BackupTarget::Current();
    std::size_t stored = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t end = i;
        while (end < n && std::isfinite(x[end]) && std::isfinite(y[end]))
            ++end;
        const std::size_t run = end - i;
        if (run > 0) {
            backup->BackupSamples(x + i, y + i, run, !slope);
            if (source->AddBlock(x + i, y + i, run, slope))
                stored += run;
            else // the storage runs out within the run: as many as fit, as one by one
                for (std::size_t j = i; j < end; ++j)
                    stored += source->Add(x[j], y[j], slope) ? 1 : 0;
        }
        i = end + 1; // past the sample that is not finite
    }
    return stored;
}

void DataSet::BlockSeparator()
{
    const std::size_t n = source_.load()->GetnSamples();
    std::lock_guard lock(mutex_);
    if (n > 0 && (blockStarts_.empty() || blockStarts_.back() < n))
        blockStarts_.push_back(n);
}

std::vector<std::size_t> DataSet::BlockStarts() const
{
    std::lock_guard lock(mutex_);
    return blockStarts_;
}

bool DataSet::BeginBlock()
{
    ViewData* source = source_.load();
    if (blockCount_ == 0)
        updateDue_ = false;
    blockStart_ = source->GetnSamples();
    if (!source->InitBlockTransfer()) {
        BlockSeparator();
        return true;
    }

    Clear();
    blockStart_ = 0;
    std::optional<FileSettingsRecord> record;
    if (CurrentCounter)
        record = RecordOfCounter(*CurrentCounter);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    {
        std::lock_guard lock(mutex_);
        record_ = std::move(record);
        dateTime_ = FormatDateTime(local);
    }
    ApplyUnits();
    if (kind_ == SeriesKind::Timestamp && timestamp_.Selected() >= 0)
        timestamp_.Select(timestamp_.Selected(), PositiveSlope());
    platform::PostMessageTo(views_.infoPane.load(), UM_MEASUREMENT_TEXT);
    SendToViews(UM_GRAPH_UPDATE);
    return true;
}

void DataSet::EndBlock()
{
    ViewData* source = source_.load();
    source->TermBlockTransfer();
    if (kind_ == SeriesKind::Totalize && !source->Analyze()) {
        totalize_.Select(TotalizeA);
        source->Analyze();
    }
    const std::size_t n = source->GetnSamples();
    blockCount_ += int(n >= blockStart_ ? n - blockStart_ : 0);
    blockStart_ = n;
    if (blockCount_ >= kUpdateEvery) {
        updateDue_ = true;
        blockCount_ = 0;
    }
    if (updateDue_) {
        live_.Signal();
        if (liveAnalyses_)
            ReanalyseStability();
    }
    platform::PostMessageTo(views_.source.load(), UM_GRAPH_UPDATE);
}

bool DataSet::EndDataTransfer()
{
    SetAnalysesReceiving(false);
    ViewData* source = source_.load();
    if (!source->TermDataTransfer())
        return false;
    if (kind_ == SeriesKind::Timestamp && !source->Analyze()) {
        timestamp_.Select(TimestampFunction::EventCount, PositiveSlope());
        InitAnalyses();
        source->Analyze();
    }
    return true;
}

void DataSet::FinalRedraw()
{
    if (!platform::PostMessageTo(views_.source.load(), UM_GRAPH_UPDATE))
        redrawPending_ = true;
}

// The statistics of the view series over the value limits, then the analyses on the
// views that show them.
void DataSet::RefreshAfterTransfer()
{
    ViewData* view = ViewSeries();
    if (kind_ == SeriesKind::Plain) {
        const double largest = std::numeric_limits<double>::max();
        view->CalculateStatParams(-largest, largest);
    }
    if (source_.load()->IsComplete()) {
        Reanalyse(spectrum_, views_.spectrum);
        Reanalyse(smooth_, views_.smooth);
        Reanalyse(histogram_, views_.histogram);
        ReanalyseStability();
        sourceAxes_.PresetDisable();
    }
    FinalRedraw();
    if (view->HasStatistics())
        SendStatistics(*view);
}

void DataSet::EndPass()
{
    liveAnalyses_ = false;
    BackupTarget::Current()->EndBackup();
    const bool ok = EndDataTransfer();
    live_.Stop();
    if (ok)
        RefreshAfterTransfer();
}

void DataSet::BeginLoad(FileSettingsRecord record, const std::string& path,
                        const std::string& dateTime, int captureType)
{
    live_.Stop();
    ChangeKind(SeriesKindOfCaptureType(captureType));
    StartTransfer(captureType);
    source_.load()->InitBlockTransfer();
    {
        std::lock_guard lock(mutex_);
        record_ = std::move(record);
        filePath_ = path;
        dateTime_ = dateTime;
    }
    ApplyUnits();
    SendToViews(UM_GRAPH_UPDATE);
    platform::PostMessageTo(views_.infoPane.load(), UM_MEASUREMENT_TEXT);
}

void DataSet::EndTransfer()
{
    ViewData* source = source_.load();
    source->TermBlockTransfer();
    if (kind_ == SeriesKind::Totalize && !source->Analyze()) {
        totalize_.Select(TotalizeA);
        source->Analyze();
    }
    if (EndDataTransfer())
        RefreshAfterTransfer();
}

void DataSet::StopCalculations()
{
    Analysis* analyses[] = {&spectrum_, &smooth_, &histogram_, &stability_};
    for (Analysis* a : analyses)
        a->StopHandle().Set();
    timestamp_.Function().StopHandle().Set();
    platform::WaitServing([this] {
        return spectrum_.DoneEvent().IsSet() && smooth_.DoneEvent().IsSet() &&
               histogram_.DoneEvent().IsSet() && stability_.DoneEvent().IsSet();
    });
    for (Analysis* a : analyses)
        a->StopHandle().Reset();
    timestamp_.Function().StopHandle().Reset();
}

void DataSet::Clear()
{
    StopCalculations();
    source_.load()->Reset();
    spectrum_.Reset();
    smooth_.Reset();
    histogram_.Reset();
    stability_.Reset();
    {
        std::lock_guard lock(mutex_);
        record_.reset();
        blockStarts_.clear();
        filePath_.clear();
        dateTime_.clear();
        valueLimits_ = Limits();
        intervalLimits_ = Limits();
    }
    intervalFrom_ = -1;
    intervalTo_ = -1;
    Analysis::AnalyzeDataBetweenCursors = false;
    spectrum_.SetInterval(-1, -1);
    smooth_.SetInterval(-1, -1);
    histogram_.SetInterval(-1, -1);
}

bool DataSet::SetLimits(bool fromValueCursors, bool fromDataCursors)
{
    ViewData* s = ViewSeries();
    const std::size_t left = s->GetLCursor(), right = s->GetRCursor();
    const std::int64_t from = intervalFrom_, to = intervalTo_;
    const int cache = FunctionCache();
    const bool functionChanged = cache != functionCache_.exchange(cache);
    const double largest = std::numeric_limits<double>::max();
    double lo = -largest, hi = largest;
    Limits values, interval;
    std::int64_t newFrom = from, newTo = to;
    {
        std::lock_guard lock(mutex_);
        interval = intervalLimits_;
    }
    if (fromValueCursors) {
        const double a = histogram_.xLCursorGet(), b = histogram_.xRCursorGet();
        if (std::isfinite(a) && std::isfinite(b)) {
            values = {std::min(a, b), std::max(a, b)};
            lo = values.low;
            hi = values.high;
        }
    } else {
        const std::size_t n = s->GetnSamples();
        const bool resetInterval =
            fromDataCursors ? !s->ValidCursor() || right < left || (left == 0 && right + 1 == n)
                            : !Analysis::AnalyzeDataBetweenCursors;
        if (fromDataCursors && !resetInterval) {
            newFrom = std::int64_t(left);
            newTo = std::int64_t(right) + 1;
            interval = {s->xGet(left), s->xGet(right)};
        } else if (!fromDataCursors && !resetInterval && from >= 0 && to > from) {
            s->SetLCursor(std::size_t(from));
            s->SetRCursor(std::size_t(to - 1));
        } else if (resetInterval) {
            newFrom = newTo = -1;
            interval = Limits();
            if (fromDataCursors)
                Analysis::AnalyzeDataBetweenCursors = false;
        }
    }
    {
        std::lock_guard lock(mutex_);
        valueLimits_ = values;
        intervalLimits_ = interval;
    }
    intervalFrom_ = newFrom;
    intervalTo_ = newTo;
    for (Analysis* a : {static_cast<Analysis*>(&spectrum_), static_cast<Analysis*>(&smooth_),
                        static_cast<Analysis*>(&histogram_)})
        a->SetInterval(newFrom, newTo);
    s->CalculateStatParams(lo, hi);
    s->SetLCursor(left);
    s->SetRCursor(right);
    SendStatistics(*s);
    return functionChanged || newFrom != from || newTo != to;
}

void DataSet::SendStatistics(ViewData& series)
{
    CaptureHost* host = CaptureHost::Current();
    if (!host)
        return;
    StatisticParameters stats = series.GetStatistics();
    std::string units = series.GetyUnits();
    host->SendToFrame(UM_INFO_UPDATE, WPARAM(&stats), LPARAM(units.c_str()));
    host->PostToFrame(UM_INFO_REFRESH, 0, 0);
}

void DataSet::SelectFunction(int index)
{
    if (kind_ == SeriesKind::Timestamp) {
        live_.Stop();
        timestamp_.Select(index - 1, PositiveSlope());
    } else if (kind_ == SeriesKind::Totalize) {
        live_.Stop();
        totalize_.Select(index);
        sourceAxes_.SetUnits("", "");
    } else {
        return;
    }
    StopCalculations();
    InitAnalyses();
    ReanalyseStability();   // emptied by the new parent; its result does not change
    // During a capture the analyses go on, on the new series.
    if (liveAnalyses_ && IsAnalyzable()) {
        live_.ClearStop();
        live_.Start(views_.histogram, views_.spectrum, views_.smooth);
    }
}

void DataSet::Reanalyse(Analysis& analysis, WindowHandle viewWindow)
{
    if (viewWindow == 0)
        analysis.Reset();
    platform::PostMessageTo(viewWindow, IsAnalyzable() ? UM_ANALYSIS_INTERVAL : UM_GRAPH_UPDATE);
}

void DataSet::ReanalyseStability()
{
    if (views_.stability.load() == 0 || stabilityQueued_.exchange(true))
        return;
    worker_.Post([this] {
        stabilityQueued_ = false;
        {
            std::lock_guard run(stabilityRun_);
            stability_.Analyze();
        }
        platform::PostMessageTo(views_.stability.load(), UM_GRAPH_UPDATE);
    });
}

void DataSet::AnalyseInBackground(ViewData& series, WindowHandle viewWindow, unsigned doneMessage,
                                  LPARAM tag)
{
    RunInBackground([&series] { return series.Analyze(); }, viewWindow, doneMessage, tag);
}

void DataSet::RunInBackground(std::function<bool()> job, WindowHandle viewWindow, unsigned doneMessage,
                              LPARAM tag)
{
    worker_.Post([job = std::move(job), viewWindow, doneMessage, tag] {
        const bool ok = job();
        platform::PostMessageTo(viewWindow, doneMessage, ok ? 1 : 0, tag);
    });
}

bool DataSet::ApplyAnalysisInterval(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0)
        Analysis::AnalyzeDataBetweenCursors = lParam != 0;
    return SetLimits(wParam != 0 && lParam != 0, wParam == 0 && lParam != 0);
}

bool DataSet::FunctionAvailable(int index) const
{
    int captureType = 0, stopSource = 0;
    if (CurrentCounter) {
        captureType = CurrentCounter->SelectedCaptureType();
        SettingsAccessor().StopArmingChannel(&stopSource, false);
    }
    return FunctionAvailable(kind_.load(), index, captureType, stopSource);
}

bool DataSet::FunctionAvailable(SeriesKind kind, int index, int selectedCaptureType, int stopArmingSource)
{
    if (kind != SeriesKind::Totalize || selectedCaptureType != CaptureTotalize)
        return true;
    const bool byA = stopArmingSource == counter_channel::A, byB = stopArmingSource == counter_channel::B;
    switch (index) {
    case TotalizeA: return !byA;
    case TotalizeB: return !byB;
    case TotalizeSum:
    case TotalizeDifference:
    case TotalizeRatio: return !byA && !byB;
    default: return true;
    }
}

int DataSet::FunctionCache() const
{
    return CurrentFunction();
}

int DataSet::FunctionCount() const
{
    switch (kind_.load()) {
    case SeriesKind::Timestamp: return 1 + TimestampFunction::kFunctions;
    case SeriesKind::Totalize: return TotalizeFunctionCount;
    default: return 0;
    }
}

std::string DataSet::FunctionName(int index) const
{
    if (index < 0 || index >= FunctionCount())
        return std::string();
    if (kind_ == SeriesKind::Totalize)
        return TotalizeFunctionName(index);
    if (index == 0)
        return TimestampSeries::kName;
    return TimestampFunction::FunctionName(index - 1, PositiveSlope());
}

int DataSet::CurrentFunction() const
{
    switch (kind_.load()) {
    case SeriesKind::Timestamp: return timestamp_.Selected() + 1;
    case SeriesKind::Totalize: return totalize_.Selected();
    default: return 0;
    }
}

bool DataSet::IsAnalyzable() const
{
    if (kind_ == SeriesKind::Plain)
        return true;
    return kind_ == SeriesKind::Timestamp && TimestampFunction::IsTimeSeries(timestamp_.Selected());
}

bool DataSet::WantsLogScales() const
{
    return logScales_.load();
}

DataSet::Limits DataSet::ValueLimits() const
{
    std::lock_guard lock(mutex_);
    return valueLimits_;
}

DataSet::Limits DataSet::IntervalLimits() const
{
    std::lock_guard lock(mutex_);
    return intervalLimits_;
}

// The slope of the data's primary input: positive for input A or B with a positive
// trigger slope, and for input C.
bool DataSet::PositiveSlope() const
{
    std::lock_guard lock(mutex_);
    if (!record_)
        return true;
    const CounterSettings& s = record_->settings;
    switch (s.channel1) {
    case counter_channel::A: return s.inputA.slope == 0;
    case counter_channel::B: return s.inputB.slope == 0;
    case counter_channel::C: return true;
    default: return false;
    }
}

void DataSet::PresetAxes(double xMin, double xMax, double yMin, double yMax)
{
    sourceAxes_.SetUnits("s", "V");
    sourceAxes_.Preset(xMin, xMax, yMin, yMax);
}

void DataSet::ApplyUnits()
{
    std::string unit;
    {
        std::lock_guard lock(mutex_);
        if (record_)
            unit = UnitOf(*record_);
    }
    if (kind_ == SeriesKind::Plain)
        source_.load()->SetUnits(unit);
    const std::string viewUnits = ViewSeries()->GetyUnits();
    spectrum_.SetUnits(viewUnits);
    histogram_.SetUnits(viewUnits);
    smooth_.SetUnits(viewUnits);
}

void DataSet::SendToViews(unsigned msg)
{
    for (const auto* view : {&views_.source, &views_.smooth, &views_.spectrum, &views_.histogram, &views_.stability})
        platform::PostMessageTo(view->load(), msg);
}

void DataSet::SetViewWindows(WindowHandle infoPane, WindowHandle sourceView, WindowHandle smoothView,
                             WindowHandle spectrumView, WindowHandle histogramView)
{
    views_.infoPane = infoPane;
    views_.source = sourceView;
    views_.smooth = smoothView;
    views_.spectrum = spectrumView;
    views_.histogram = histogramView;
}

bool DataSet::HasData() const
{
    return source_.load()->GetnSamples() > 0;
}

bool DataSet::HasSettingsRecord() const
{
    std::lock_guard lock(mutex_);
    return record_.has_value();
}

std::optional<FileSettingsRecord> DataSet::SettingsRecord() const
{
    std::lock_guard lock(mutex_);
    return record_;
}

std::string DataSet::MeasurementDescription() const
{
    std::lock_guard lock(mutex_);
    if (!record_)
        return std::string();
    return DescribeMeasurement(record_->settings, record_->captureType, record_->functions);
}

std::string DataSet::MeasurementName() const
{
    std::lock_guard lock(mutex_);
    if (!record_)
        return std::string();
    if (record_->captureType == CaptureWaveform)
        return "Voltage";
    const MeasurementFunction* f = FindFunction(record_->functions, record_->settings.function);
    return f ? std::string(f->name) : std::string();
}

std::string DataSet::FilePath() const
{
    std::lock_guard lock(mutex_);
    return filePath_;
}

void DataSet::SetFilePath(const std::string& path)
{
    std::lock_guard lock(mutex_);
    filePath_ = path;
}

bool DataSet::GetSettingsRecord(FileSettingsRecord& record) const
{
    std::lock_guard lock(mutex_);
    if (!record_)
        return false;
    record = *record_;
    return true;
}

std::string DataSet::DateTimeText() const
{
    std::lock_guard lock(mutex_);
    return dateTime_;
}

std::size_t DataSet::SampleCount() const
{
    return source_.load()->GetnSamples();
}

std::size_t DataSet::CopySamples(std::size_t first, std::size_t count, double* x, double* y,
                                 bool* slope) const
{
    const ViewData* source = source_.load();
    source->StartRead();
    const std::size_t n = source->GetnSamples();
    std::size_t copied = 0;
    for (std::size_t i = first; i < n && copied < count; ++i, ++copied) {
        x[copied] = source->xGet(i);
        y[copied] = source->yGet(i);
        slope[copied] = source->slopeGet(i);
    }
    source->StopRead();
    return copied;
}

std::string DataSet::FormatDateTime(const std::tm& t)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "June",
                                          "July", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* day = t.tm_wday >= 0 && t.tm_wday < 7 ? kDays[t.tm_wday] : "";
    const char* month = t.tm_mon >= 0 && t.tm_mon < 12 ? kMonths[t.tm_mon] : "";
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s %s %d %d:%.2d:%.2d %d", day, month, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec, t.tm_year + 1900);
    return buf;
}
