#include "app/AnalysisOptions.h"

#include <algorithm>

#include "analysis/DataSet.h"
#include "analysis/HistogramAnalysis.h"
#include "analysis/SmoothAnalysis.h"
#include "analysis/SpectrumAnalysis.h"
#include "app/Preferences.h"
#include "app/StabilityPreferences.h"

using L = AnalysisOptionLimits;

void LoadAnalysisOptions()
{
    HistogramAnalysis::BinUnitIsPercentPerBin =
        GetPrefIsOne(PREF_BIN_UNIT_IS_PERCENT, HistogramAnalysis::BinUnitIsPercentPerBin.load());
    HistogramAnalysis::nBins =
        unsigned(std::clamp(GetPrefInt(PREF_N_BINS, int(HistogramAnalysis::nBins.load())), L::kMinBins, L::kMaxBins));
    SmoothAnalysis::nAverage = unsigned(
        std::clamp(GetPrefInt(PREF_N_AVERAGE, int(SmoothAnalysis::nAverage.load())), L::kMinAverage, L::kMaxAverage));
    SpectrumAnalysis::FftSizeExponent = unsigned(std::clamp(
        GetPrefInt(PREF_WEAKENED_LINE, int(SpectrumAnalysis::FftSizeExponent.load())), L::kMinExponent, L::kMaxExponent));
    SpectrumAnalysis::DFTAutoSize = GetPrefIsOne(PREF_DFT_AUTO_SIZE, SpectrumAnalysis::DFTAutoSize.load());
    const int window = GetPrefInt(PREF_WINDOW_FUNCTION, SpectrumAnalysis::WindowFunction.load());
    SpectrumAnalysis::WindowFunction = window >= 0 && window < L::kWindowFunctions ? window : 0;
    DataSet::Instance().Stability().SetOptions(ReadStabilityOptions());
}

void StoreAnalysisOptions()
{
    SetPrefInt(PREF_BIN_UNIT_IS_PERCENT, HistogramAnalysis::BinUnitIsPercentPerBin ? 1 : 0);
    SetPrefInt(PREF_N_BINS, int(HistogramAnalysis::nBins.load()));
    SetPrefInt(PREF_N_AVERAGE, int(SmoothAnalysis::nAverage.load()));
    SetPrefInt(PREF_WEAKENED_LINE, int(SpectrumAnalysis::FftSizeExponent.load()));
    SetPrefInt(PREF_DFT_AUTO_SIZE, SpectrumAnalysis::DFTAutoSize ? 1 : 0);
    SetPrefInt(PREF_WINDOW_FUNCTION, SpectrumAnalysis::WindowFunction.load());
    WriteStabilityOptions(DataSet::Instance().Stability().Options());
}

void ReanalyseChanged(const AnalysisOptionChanges& changes, const ViewWindowOfKind& viewOf)
{
    DataSet& data = DataSet::Instance();
    if (changes.spectrum)
        data.Reanalyse(data.Spectrum(), viewOf(GraphSpectrum));
    if (changes.smoothing)
        data.Reanalyse(data.Smooth(), viewOf(GraphSmooth));
    if (changes.histogram)
        data.Reanalyse(data.Histogram(), viewOf(GraphHistogram));
}
