#pragma once
// The histogram of the view series' y values: nBins equal bins over the range of the
// data (full histogram) or between the histogram's cursors (limited histogram), drawn
// as hatched bars. Two points per bin (left and right edge at the bar height); x in
// the parent's y units, y in samples per bin or "%".

#include <atomic>
#include <cstdint>
#include <string>

#include "analysis/HistogramBins.h"
#include "platform/Event.h"
#include "plotcore/Analysis.h"

class HistogramAnalysis : public Analysis {
public:
    // Program-wide settings (preferences section "Tools").
    static inline std::atomic<unsigned> nBins{55};
    static inline std::atomic<bool> BinUnitIsPercentPerBin{false};
    static void SetDefaults();

    static constexpr int kMenuId = 199;

    HistogramAnalysis();
    ~HistogramAnalysis() override;

    bool Init(const std::string& name, SourceData* parent) override;
    // x units = units (the parent's y units); y units "%" or none.
    void SetUnits(const std::string& units) override;
    void SetIntervalParams(std::size_t n = npos) override;
    // Compute over [a, b] (either order); false when fewer than two samples were
    // counted in the current histogram.
    bool ZoomInByPoint(double a, double b, GraphAxis* axis) override;
    bool ZoomInByCursor(GraphAxis* axis) override;
    bool ZoomOutFull(GraphAxis* axis) override;
    int GetMenuID() const override { return kMenuId; }
    bool RealTimeScalingDefined() const override { return false; }
    void Draw(GraphCanvas& canvas, const DrawContext& ctx) override;
    // The sum of the bar heights (truncated) from the left to the right cursor point.
    std::int64_t dnCursorGet() const override;
    // Over the parent's statistics range (the value limits when set).
    bool Calculate() override;

    // Builds the histogram over [low, high]. With fewer than two samples in the
    // parent's interval it tells the user and keeps the old bars (false).
    bool Compute(double low, double high);
    // The histogram thread's step: over the minimum to maximum of the whole parent,
    // counted under the parent's read lock; this series' rewrite lock only to store.
    void FullHistogram();
    // Parent samples that fell into the current range.
    std::size_t Counted() const { return counted_.load(); }

    platform::Event& DoneEvent() { return done_; }

private:
    // The parent's interval counted into bins over [low, high] (takes the parent's read
    // lock); false, and the user told when tellUser, with fewer than two samples.
    bool Count(double low, double high, bool tellUser, HistogramBins& bins) const;
    // Replaces the bars (rewrite lock held by the caller).
    void Store(const HistogramBins& bins, double low, double high);

    std::atomic<std::size_t> counted_{0};
    platform::Event done_{true};
};
