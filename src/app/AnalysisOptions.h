#pragma once
// The six analysis options of the "Tools" section and the stability options: read at
// start-up, written at close, and the re-analysis after the options dialog changed some
// of them.

#include <functional>

#include "app/GraphKind.h"
#include "platform/Messages.h"

// The ranges the options dialog offers (and the ones loading keeps values in).
struct AnalysisOptionLimits {
    static constexpr int kMinBins = 2, kMaxBins = 6000;
    static constexpr int kMinAverage = 1, kMaxAverage = 250;
    static constexpr int kMinExponent = 6, kMaxExponent = 12;
    static constexpr int kWindowFunctions = 3;   // rectangular, Hamming, Hanning
};

// Which analyses the dialog changed.
struct AnalysisOptionChanges {
    bool histogram = false;
    bool smoothing = false;
    bool spectrum = false;
    bool operator==(const AnalysisOptionChanges&) const = default;
};

// Reads "BinUnitIsPercentPerBin", "nBins", "nAverage", "Weakened Line" (the FFT size
// exponent), "DFTAutoSize" and "WindowFunction" into the analyses' settings; a missing
// key keeps the built-in default. Values outside the dialog's ranges are clamped into
// them (an unknown window function gives 0), so a damaged profile cannot ask for a
// 2^31-point transform or zero bins. The stability view's options come with them
// (StabilityPreferences.h).
void LoadAnalysisOptions();
void StoreAnalysisOptions();

// The view window showing a kind (0 when no pane shows it).
using ViewWindowOfKind = std::function<WindowHandle(GraphKind kind)>;
// For each changed analysis, in the order spectrum, smoothing, histogram, the data
// set's Reanalyse with the window of the view that shows its kind.
void ReanalyseChanged(const AnalysisOptionChanges& changes, const ViewWindowOfKind& viewOf);
