#pragma once
// The moving average of nAverage consecutive samples of the view series: over the
// analysis interval at once (Calculate), or step by step while a capture runs (the
// live steps append what the newly arrived samples allow). Each point is the midpoint
// of its window's first and last x and the mean of its y values.

#include <atomic>
#include <string>

#include "platform/Event.h"
#include "plotcore/Analysis.h"

class SmoothAnalysis : public Analysis {
public:
    // Program-wide window width (preferences section "Tools"). Data no longer than it
    // is smoothed over a narrower window (NarrowedAverageWidth); the option stays.
    static inline std::atomic<unsigned> nAverage{4};
    static void SetDefaults() { nAverage = 4; }

    SmoothAnalysis();
    ~SmoothAnalysis() override;

    bool Init(const std::string& name, SourceData* parent) override;
    // Over the analysis interval; fewer than two samples: tells the user, false.
    bool Calculate() override;

    // Live smoothing (the smooth thread): StartLive begins when the parent has at
    // least two drawable samples, LiveStep appends, EndLive finishes.
    void StartLive();
    void LiveStep();
    void EndLive();
    bool IsLive() const { return live_.load(); }

    platform::Event& DoneEvent() { return done_; }

private:
    std::size_t ParentEnd() const;

    std::atomic<bool> live_{false};
    unsigned liveWidth_ = 1;   // the width of the live run, fixed by StartLive
    std::size_t doneUpTo_ = 0;
    std::size_t possibleUpTo_ = 0;
    platform::Event done_{true};
};
