#pragma once
// The program-wide captured or loaded data: the source series, the settings record
// under which it was taken, when it was taken, and the axes of the graph kinds.
//
// The capture feeds it through the frame (BeginPass, then per block BeginBlock,
// AddSample..., EndBlock, then EndPass); the file reader through DataSetPort
// (BeginLoad, AddSample..., EndTransfer). AddSample, BeginBlock and EndBlock run on the
// measuring (or reader) thread while the UI thread draws; the series' own locks make
// that safe, and the record and texts here are guarded by a mutex. The views are told
// by posted messages only (UM_GRAPH_UPDATE after each block), so no thread ever waits
// for the UI here.
//
// The source series of each kind lives as long as the data set; a change of kind
// switches which one is current, so a view never draws a deleted series. The three
// analyses (spectrum, smooth, histogram) take the view series as parent. While a
// capture of analysable data runs, one thread per shown analysis recomputes it when
// new data is signalled (every 100 samples) and once more at the end (LiveAnalyses);
// re-analyses the views ask for run on a background worker. Clear stops running
// calculations through the analyses' stop handles and waits for them.

#include <array>
#include <cstdint>
#include <atomic>
#include <functional>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analysis/AnalysisWorker.h"
#include "analysis/HistogramAnalysis.h"
#include "analysis/LiveAnalyses.h"
#include "analysis/SeriesKind.h"
#include "analysis/SmoothAnalysis.h"
#include "analysis/SourceSeries.h"
#include "analysis/SpectrumAnalysis.h"
#include "analysis/StabilityPlot.h"
#include "analysis/TimestampSeries.h"
#include "analysis/TotalizeSeries.h"
#include "analysis/ViewWindows.h"
#include "datafiles/DataSetPort.h"
#include "platform/Event.h"
#include "platform/Messages.h"
#include "plotcore/GraphAxis.h"

class DataSet : public DataSetPort {
public:
    // The single instance (created on first use, destroyed at exit); it installs
    // itself as the current DataSetPort.
    static DataSet& Instance();

    DataSet();
    ~DataSet() override;

    // --- a capture pass ---
    // Picks the series kind for the capture type, clears the old data and opens the
    // transfer; tells the registered views to redraw.
    void BeginPass(int captureType);
    // Appends one sample; false (nothing stored) when x or y is not finite.
    bool AddSample(double x, double y, bool slope) override;
    // n samples as n AddSample calls in order, each run of finite ones appended and
    // backed up at once; the number stored.
    std::size_t AddSamples(const double* x, const double* y, std::size_t n, bool slope);
    // Loading: the next sample starts a block (as BeginBlock does for a capture).
    void BlockSeparator() override;
    // Sample indices where blocks after the first began (captures and separated files).
    std::vector<std::size_t> BlockStarts() const;
    // Opens a block. For the first block of a pass: clears, keeps a settings record of
    // the current counter and the local date and time, sets the series' units and
    // tells the information pane and the views. False when no series exists.
    bool BeginBlock();
    // Closes the block; every 100 samples or more the update is due. Posts
    // UM_GRAPH_UPDATE to the source-data view.
    void EndBlock();
    // Closes the transfer; on success redraws the source-data view (or marks the redraw
    // pending when it has no window) and ends the axes' preset.
    void EndPass();

    // --- loading (DataSetPort) ---
    void BeginLoad(FileSettingsRecord record, const std::string& path,
                   const std::string& dateTime, int captureType) override;
    void EndTransfer() override;

    // Stops and waits for running calculations, then forgets the samples, the analyses,
    // the limits, the settings record, the file path and the date and time.
    void Clear();

    // --- limits, functions, re-analysis ---
    // Sets or resets the analysis limits from the cursors (the histogram's for value
    // limits, the view series' for the interval), recomputes the view series'
    // statistics and sends them to the frame. True when the function, the interval
    // from or the interval to changed (the analyses then need recomputing).
    bool SetLimits(bool fromValueCursors, bool fromDataCursors);
    // Timestamp: 0 the raw events, k function k - 1 with the data's slope; Totalize:
    // the function. Re-initialises the analyses on the new view series; during a
    // capture their threads then go on, on that series, while it is analysable.
    void SelectFunction(int index);
    // After a change of options: without a view window the analysis is emptied; the
    // view is asked to re-analyse (analysable data) or to redraw.
    void Reanalyse(Analysis& analysis, WindowHandle viewWindow);
    // Runs the series' Analyze on the background worker, then posts doneMessage to the
    // view with wParam 1 on success (0 on failure) and lParam = tag.
    void AnalyseInBackground(ViewData& series, WindowHandle viewWindow,
                             unsigned doneMessage = UM_GRAPH_UPDATE, LPARAM tag = 0);
    // Runs job on the background worker, then posts doneMessage to the view as above.
    void RunInBackground(std::function<bool()> job, WindowHandle viewWindow,
                         unsigned doneMessage = UM_GRAPH_UPDATE, LPARAM tag = 0);
    // The frame's handling of UM_ANALYSIS_INTERVAL: wParam 1 comes from the histogram
    // (value limits), 0 from the source-data view (interval); lParam 0 resets. Sets
    // Analysis::AnalyzeDataBetweenCursors for the source-data view's requests, then
    // SetLimits. True when the analyses need Reanalyse.
    bool ApplyAnalysisInterval(WPARAM wParam, LPARAM lParam);
    bool BackgroundBusy() const { return worker_.Busy(); }

    int FunctionCount() const;
    // Whether the popup offers function `index` (greyed otherwise): for totalize data
    // with the Totalize capture type selected, counts that the stop arming input
    // (1 input A, 2 input B) leaves undefined are not available.
    bool FunctionAvailable(int index) const;
    static bool FunctionAvailable(SeriesKind kind, int index, int selectedCaptureType,
                                  int stopArmingSource);
    std::string FunctionName(int index) const;
    // The function index as the popup counts it (Timestamp: 0 = raw events).
    int CurrentFunction() const;
    bool IsAnalyzable() const;
    // Whether the shown function wants logarithmic scales (ADEV, MADEV).
    bool WantsLogScales() const;

    // Value limits (low < high when set) and interval limits (x values; low < high or
    // equal when set). Both (0, -1) when not set.
    struct Limits {
        double low = 0, high = -1;
        bool Set() const { return low <= high; }
    };
    Limits ValueLimits() const;
    Limits IntervalLimits() const;
    std::int64_t IntervalFrom() const { return intervalFrom_.load(); }
    std::int64_t IntervalTo() const { return intervalTo_.load(); }

    SpectrumAnalysis& Spectrum() { return spectrum_; }
    SmoothAnalysis& Smooth() { return smooth_; }
    HistogramAnalysis& Histogram() { return histogram_; }
    // The stability view's series: recomputed on the background worker when the view
    // asks (ReanalyseStability), and during a capture whenever new data is due.
    StabilityPlot& Stability() { return stability_; }
    // Computes the stability series on the worker, then posts UM_GRAPH_UPDATE to the
    // stability view; a request while one waits is folded into it.
    void ReanalyseStability();

    // Presets the source-data axes: x over [xMin, xMax] in "s", y over [yMin, yMax] in
    // "V", until the pass ends complete (or the next pass begins).
    void PresetAxes(double xMin, double xMax, double yMin, double yMax);

    // --- the view windows, recorded by the frame when a pass begins (0: none) ---
    void SetViewWindows(WindowHandle infoPane, WindowHandle sourceView, WindowHandle smoothView,
                        WindowHandle spectrumView, WindowHandle histogramView);
    WindowHandle SourceViewWindow() const { return views_.source.load(); }
    // The stability view (0: none), recorded beside the others.
    void SetStabilityView(WindowHandle view) { views_.stability = view; }
    WindowHandle StabilityViewWindow() const { return views_.stability.load(); }
    // A final redraw that found no source-data view; the frame clears it once drawn.
    bool RedrawPending() const { return redrawPending_.load(); }
    void ClearRedrawPending() { redrawPending_ = false; }

    // --- queries ---
    SeriesKind Kind() const { return kind_.load(); }
    ViewData* Source() const { return source_.load(); }
    // The series the views show: the source for plain data; for raw timestamps the
    // source or its selected function; for totalize data its function.
    ViewData* ViewSeries() const;
    bool HasData() const;
    bool HasSettingsRecord() const;
    std::optional<FileSettingsRecord> SettingsRecord() const;
    // The record's measurement description ("Frequency A", "Voltage A" for waveform
    // data); empty without a record.
    std::string MeasurementDescription() const;
    // Display name of the measured quantity ("Frequency"; "Voltage" for waveform data);
    // empty without a record.
    std::string MeasurementName() const;
    std::string FilePath() const;
    void SetFilePath(const std::string& path);

    GraphAxis& SourceAxes() { return sourceAxes_; }
    GraphAxis& SmoothAxes() { return smoothAxes_; }
    GraphAxis& HistogramAxes() { return histogramAxes_; }
    GraphAxis& SpectrumAxes() { return spectrumAxes_; }
    GraphAxis& StabilityAxes() { return stabilityAxes_; }

    // --- DataSetPort, writing ---
    bool GetSettingsRecord(FileSettingsRecord& record) const override;
    std::string DateTimeText() const override;
    std::size_t SampleCount() const override;
    std::size_t CopySamples(std::size_t first, std::size_t count, double* x, double* y,
                            bool* slope) const override;

    // "Wed Mar 5 9:07:03 2025": weekday, month ("June", "July" in full), day, hour,
    // two-digit minute and second, year.
    static std::string FormatDateTime(const std::tm& local);

    // Bound of the sample count of a block at which the analyses get new data.
    static constexpr int kUpdateEvery = 100;
    bool UpdateDue() const { return updateDue_.load(); }

    // The window the frame recorded for each view (0: none).
    WindowHandle InfoPaneWindow() const { return views_.infoPane.load(); }
    WindowHandle SmoothViewWindow() const { return views_.smooth.load(); }
    WindowHandle SpectrumViewWindow() const { return views_.spectrum.load(); }
    WindowHandle HistogramViewWindow() const { return views_.histogram.load(); }

private:
    void ChangeKind(SeriesKind kind);
    void InitAnalyses();
    int FunctionCache() const;
    bool PositiveSlope() const;
    void StopCalculations();
    void SendStatistics(ViewData& series);
    void StartTransfer(int captureType);
    void SetAnalysesReceiving(bool on);
    bool EndDataTransfer();
    void ApplyUnits();
    void SendToViews(unsigned msg);
    void FinalRedraw();
    void RefreshAfterTransfer();

    std::atomic<SeriesKind> kind_{SeriesKind::Plain};
    SourceSeries plain_;
    TimestampSeries timestamp_;
    TotalizeSeries totalize_;
    std::atomic<ViewData*> source_{&plain_};
    SpectrumAnalysis spectrum_;
    SmoothAnalysis smooth_;
    HistogramAnalysis histogram_;
    StabilityPlot stability_{*this};
    std::atomic<bool> stabilityQueued_{false};
    std::mutex stabilityRun_;   // held by the stability job and by InitAnalyses
    std::atomic<int> functionCache_{0};
    std::atomic<std::int64_t> intervalFrom_{-1};
    std::atomic<std::int64_t> intervalTo_{-1};
    std::vector<std::size_t> blockStarts_;   // guarded by mutex_
    Limits valueLimits_;       // guarded by mutex_
    Limits intervalLimits_;    // guarded by mutex_
    std::atomic<bool> logScales_{false};
    GraphAxis sourceAxes_{5, true, 1, false};
    GraphAxis smoothAxes_{5, true, 1, false};
    GraphAxis histogramAxes_{5, true, 2, false};   // headroom above the tallest bar
    GraphAxis spectrumAxes_{0, true, 1, true};
    GraphAxis stabilityAxes_{0, true, 1, true};   // log-log

    mutable std::mutex mutex_;
    std::optional<FileSettingsRecord> record_;
    std::string filePath_;
    std::string dateTime_;

    std::atomic<bool> updateDue_{false};
    std::atomic<int> blockCount_{0};
    std::size_t blockStart_ = 0;
    std::atomic<bool> redrawPending_{false};
    ViewWindows views_;

    std::atomic<bool> liveAnalyses_{false};   // a capture runs whose analyses follow it
    LiveAnalyses live_{histogram_, spectrum_, smooth_};
    AnalysisWorker worker_;   // last: its jobs use the members above
};
