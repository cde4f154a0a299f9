#pragma once
// A data series: samples (x, y, slope) in append-only chunked storage.
//
// One thread fills the series (Add, the transfer operations); other threads may read
// it at the same time between StartRead and StopRead and then see a consistent prefix
// of GetnSamples() samples that never moves. Rewrites (Reset and the refilling of a
// computed series) exclude readers: Reset takes the rewrite lock itself, a caller that
// refills a series holds it with LockData/UnlockData around Reset and the Adds.
// A minimum/maximum pyramid kept up to date on every Add answers "which y values lie
// in this pixel column" without walking the samples (GetColumns).
//
// The draw range [DrawBegin, DrawEnd) is what a graph shows of the series; the range
// of values over it (GetRange) is computed by SetIntervalParams, which derived series
// may adjust. The stop handle, when set, asks long calculations and drawing of this
// series to stop early.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

#include "plotcore/AxisData.h"
#include "plotcore/ColumnExtent.h"
#include "plotcore/MinMaxPyramid.h"
#include "plotcore/PlotcoreExport.h"
#include "plotcore/SegmentedArray.h"
#include "plotcore/SeriesLock.h"
#include "plotcore/SeriesRange.h"
#include "platform/Event.h"

class PLOTCORE_EXPORT SourceData {
public:
    SourceData();
    virtual ~SourceData();
    SourceData(const SourceData&) = delete;
    SourceData& operator=(const SourceData&) = delete;

    // Program-wide switches. IgnoreDriftRate (true at start): statistics take the
    // spread about the mean; when false, about the least-squares line over x (a linear
    // drift is removed from S.Dev). nLastSamplesToDraw (0: all): while a series
    // receives, graphs draw only its last that many samples.
    static inline std::atomic<bool> IgnoreDriftRate{true};
    static inline std::atomic<std::size_t> nLastSamplesToDraw{0};

    // Virtual operations, in slot order.
    // Names the series and sets its parent (null for a source); empties it.
    virtual bool Init(const std::string& name, SourceData* parent);
    // Ends the series' use: empties it and drops the parent.
    virtual void Term();
    // Empties the series (takes the rewrite lock); the draw range returns to "all".
    virtual void Reset();
    // Reset for a refill of about the same size: the storage stays allocated, so the
    // Adds that follow write into memory already mapped. Takes the rewrite lock.
    void ResetForRefill();
    // Extremes of y over all samples; +inf / -inf when empty.
    virtual double yGlobalMinGet() const;
    virtual double yGlobalMaxGet() const;
    virtual std::size_t GetnSamples() const;
    // x of the first and of the last sample to analyse (+inf / -inf when none).
    virtual double GetxAnalyzeFrom() const;
    virtual double GetxAnalyzeTo() const;
    // The y units; a source keeps x in seconds.
    virtual void SetUnits(const std::string& yUnits);
    // Computes GetRange over the draw range of the first n samples (n = GetnSamples()
    // when npos). Overrides may widen or fix the result with SetRange.
    static constexpr std::size_t npos = std::size_t(-1);
    virtual void SetIntervalParams(std::size_t n = npos);

    // Filling by transfers (the capture and the file reader).
    // Opens a transfer and empties the series; waveform marks samples that carry slopes.
    void InitDataTransfer(bool waveform);
    // True for the first block of an open transfer, where the caller starts its data
    // afresh; false for later blocks and when no transfer is open.
    bool InitBlockTransfer();
    void TermBlockTransfer();
    // Closes the transfer: true when one was open (its data is kept). The series counts
    // as complete (IsComplete) when that transfer delivered samples.
    bool TermDataTransfer();
    bool IsReceiving() const
    {
        return transferOpen_.load(std::memory_order_acquire) || receivingMark_.load(std::memory_order_acquire);
    }
    bool IsComplete() const { return complete_.load(std::memory_order_acquire); }
    bool IsWaveform() const { return waveform_.load(std::memory_order_acquire); }

    // Appends one sample (filling thread). False when the storage is exhausted.
    bool Add(double x, double y, bool slope);
    // Appends n samples at once, all with the same slope flag, as n Adds would
    // (published together at the end). False, with none added, when storage ran out.
    // Large blocks are stored by several threads, to the same result.
    bool AddBlock(const double* x, const double* y, std::size_t n, bool slope);
    // Ends the filling of a computed series at n samples (fewer than it holds drops
    // the rest; more is ignored) and lets the draw range cover all of them. Takes the
    // rewrite lock when it drops samples.
    void AdjustSizeTo(std::size_t n);
    void AdjustSizeTo() { AdjustSizeTo(GetnSamples()); }
    // Grows on every Reset and every AdjustSizeTo that drops samples: a reader that saw
    // the same generation before may assume that the samples it saw are unchanged.
    unsigned GetGeneration() const { return generation_.load(std::memory_order_acquire); }

    // Reading, index from 0 below GetnSamples().
    double xGet(std::size_t i) const { return x_.Get(i); }
    double yGet(std::size_t i) const { return y_.Get(i); }
    // x (y) of samples i .. i + contiguous - 1, stored one after another from the
    // pointer returned (a run ends where a storage segment does; x and y end alike).
    const double* xRun(std::size_t i, std::size_t& contiguous) const { return x_.Span(i, contiguous); }
    const double* yRun(std::size_t i, std::size_t& contiguous) const { return y_.Span(i, contiguous); }
    bool slopeGet(std::size_t i) const { return slope_.Get(i) != 0; }
    // Half-open range of samples to analyse: all of them.
    std::size_t GetAnalyzeFrom() const { return 0; }
    std::size_t GetAnalyzeTo() const { return GetnSamples(); }

    // Draw range: from index drawFrom to drawTo (0: to the end); while the series
    // receives and nLastSamplesToDraw is set, at most that many samples at the end.
    // Reset clears both; TermDataTransfer and AdjustSizeTo set the end to the size.
    void SetDrawFrom(std::size_t i) { drawFrom_.store(i, std::memory_order_relaxed); }
    void SetDrawTo(std::size_t i) { drawTo_.store(i, std::memory_order_relaxed); }
    std::size_t GetDrawFrom() const { return drawFrom_.load(std::memory_order_relaxed); }
    std::size_t GetDrawTo() const { return drawTo_.load(std::memory_order_relaxed); }
    std::size_t DrawEnd(std::size_t n) const;
    std::size_t DrawBegin(std::size_t n) const;

    // The range of the drawn samples, from the last SetIntervalParams.
    SeriesRange GetRange() const;
    void SetRange(const SeriesRange& range);

    // Stop handle: Set asks work on this series to stop; the owner resets it.
    platform::Event& StopHandle() const { return stop_; }
    bool StopRequested() const { return stop_.IsSet(); }

    // Locking for readers on other threads and for rewrites.
    void StartRead() const { lock_.LockRead(); }
    void StopRead() const { lock_.UnlockRead(); }
    void LockData() { lock_.LockRewrite(); }
    void UnlockData() { lock_.UnlockRewrite(); }

    void SetName(const std::string& name);
    std::string GetName() const;
    void SetxUnits(const std::string& units);
    std::string GetxUnits() const;
    std::string GetyUnits() const;
    SourceData* GetParent() const { return parent_; }

    // Extremes over all samples (+inf / -inf when empty).
    double xGlobalMinGet() const { return xMin_.load(std::memory_order_relaxed); }
    double xGlobalMaxGet() const { return xMax_.load(std::memory_order_relaxed); }
    // True while every x is finite and not below the one before.
    bool IsAscending() const { return ascending_.load(std::memory_order_acquire); }

    // Extremes of y over samples [from, to), to <= GetnSamples().
    void yMinMax(std::size_t from, std::size_t to, double& lo, double& hi) const;
    // Index of the first of the first n samples whose x is not below x (n if none);
    // for an ascending series.
    std::size_t xLowerBound(double x, std::size_t n) const;

    // Left edge of column c when [x0, x1) is split into `columns` equal columns
    // (ColumnEdge(columns) is x1).
    static double ColumnEdge(double x0, double x1, std::size_t columns, std::size_t c);
    // For the first n samples (a count the caller read before), fills out[0..columns)
    // with what lies in each column of [x0, x1). O(columns log n). False when the
    // series is not ascending (nothing filled): the caller walks the samples instead.
    bool GetColumns(double x0, double x1, std::size_t columns, std::size_t n,
                    ColumnExtent* out) const;
    // The same for samples [from, to) only.
    bool GetColumns(double x0, double x1, std::size_t columns, std::size_t from, std::size_t to,
                    ColumnExtent* out) const;

    // The same by pixels, the rule of an aliased painter: column c holds the samples of
    // [from, to) whose position xAxis.GetPos(x) lies in [left + c, left + c + 1) (left a
    // whole pixel). Searches outward from the previous column's end, so a frame reads
    // few samples besides the pyramid. False when the series is not ascending.
    bool GetPixelColumns(const AxisData& xAxis, double left, std::size_t columns, std::size_t from,
                         std::size_t to, ColumnExtent* out) const;
    // Index of the first of samples [from, to) whose position is not left of pixel
    // (to if none); for an ascending series.
    std::size_t PixelLowerBound(const AxisData& xAxis, double pixel, std::size_t from, std::size_t to,
                                std::size_t guess) const;

    // Marks the series as receiving (or not) without opening a transfer: for series
    // that are computed while their parent receives.
    void SetReceiving(bool on) { receivingMark_.store(on, std::memory_order_release); }

private:
    void Empty(bool keepStorage = false);
    // AddBlock's storing of samples and pyramid, on one thread or on `threads`; steps
    // tells whether no x is below the one before. False when storage ran out (nothing
    // to publish).
    bool StoreBlock(const double* x, const double* y, std::size_t n, bool slope, bool& steps);
    bool StoreBlockParallel(const double* x, const double* y, std::size_t n, bool slope, unsigned threads,
                            bool& steps);
    // Folds x[0 .. n) into the bounds lo, hi as one pass in order would.
    static void FoldExtremes(const double* x, std::size_t n, unsigned threads, double& lo, double& hi);

    plotcore::ValueArray x_;
    plotcore::ValueArray y_;
    plotcore::SegmentedArray<unsigned char, 14> slope_;
    plotcore::MinMaxPyramid pyramid_;
    std::atomic<std::size_t> count_{0};
    std::atomic<double> xMin_;
    std::atomic<double> xMax_;
    std::atomic<bool> ascending_{true};
    std::atomic<bool> transferOpen_{false};
    std::atomic<bool> receivingMark_{false};
    std::atomic<bool> firstBlockPending_{false};
    std::atomic<bool> complete_{false};
    std::atomic<bool> waveform_{false};
    std::atomic<unsigned> generation_{0};
    std::atomic<std::size_t> drawFrom_{0};
    std::atomic<std::size_t> drawTo_{0};
    mutable plotcore::SeriesLock lock_;
    mutable platform::Event stop_;
    SeriesRange range_;

    mutable std::mutex textMutex_;
    std::string name_;
    std::string xUnits_ = "s";
    std::string yUnits_;
    SourceData* parent_ = nullptr;
};
