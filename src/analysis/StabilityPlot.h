#pragma once
// The stability view's series: the deviations of the data set's phase (or fractional
// frequency) at the taus of the chosen spacing, with their confidence bounds, or one of
// the noise spectra S_y(f), S_x(f), L(f). Computed by Calculate on the analyses' worker
// (never on the UI thread) from StabilityFromDataSet; the result is kept as one snapshot
// that drawing and the information pane read while the next one is computed.
//
// The samples of the series are the points of the first curve (tau, deviation) or of the
// spectrum (f, value), so the cursors read them; the axes' range covers every curve and
// its bounds, widened to whole decades on logarithmic axes.

#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "plotcore/Analysis.h"
#include "stability/NoiseSpectrum.h"
#include "stability/StabilityAnalysis.h"

class DataSet;

enum class StabilityMode { Deviations, FrequencyNoise, PhaseNoise, SsbPhaseNoise };

struct StabilityViewOptions {
    std::vector<stability::DeviationKind> kinds{stability::DeviationKind::Oadev};
    stability::TauSpacing spacing = stability::TauSpacing::Octave;
    double confidence = stability::kDefaultConfidence;
    std::optional<double> nominal;   // empty: the mean
    StabilityMode mode = StabilityMode::Deviations;
    double carrier = 10e6;           // Hz, for L(f)
    bool operator==(const StabilityViewOptions&) const = default;
};

struct StabilityResult {
    StabilityViewOptions options;
    std::vector<stability::StabilityCurve> curves;
    stability::NoiseSpectrum spectrum;
    std::string description;   // what the data are
    double tau0 = 0;
    std::size_t samples = 0, gaps = 0;
    std::string error;         // why there is nothing
    // The value of spectrum point i in the mode (S_y, S_x or L).
    double SpectrumValue(std::size_t i) const;
};

// The table of the information pane: a title line, the column headers and the rows.
struct StabilityTable {
    std::string title;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};
StabilityTable MakeStabilityTable(const StabilityResult& result);

// Axis texts of a mode: x name, y name and y unit.
struct StabilityAxisTexts {
    std::string xName, yName, xUnit, yUnit;
    bool yLogarithmic = true;
};
StabilityAxisTexts AxisTextsOf(const StabilityResult& result);

class StabilityPlot : public Analysis {
public:
    explicit StabilityPlot(const DataSet& data);
    ~StabilityPlot() override;

    void SetOptions(const StabilityViewOptions& options);
    StabilityViewOptions Options() const;
    // The last result (never null).
    std::shared_ptr<const StabilityResult> Current() const;

    bool Init(const std::string& name, SourceData* parent) override;
    void Reset() override;
    bool Calculate() override;
    void SetIntervalParams(std::size_t n = npos) override;
    bool RealTimeScalingDefined() const override { return false; }
    void Draw(GraphCanvas& canvas, const DrawContext& ctx) override;

    platform::Event& DoneEvent() { return done_; }

    // The colour of curve i (the first in the graph's primary colour).
    static std::uint32_t CurveColor(std::size_t i, std::uint32_t primary);
    // The guide slopes of the Allan family: tau^(num/2) for num in -2, -1, 0, 1.
    static constexpr int kGuideHalfSlopes[] = {-2, -1, 0, 1};
    // The point the guides go through: the first curve's first point (false: none).
    static bool GuideAnchor(const StabilityResult& result, double& tau, double& sigma);
    // The guide of slope half/2 through (tau0, sigma0) at tau.
    static double GuideSigma(double tau0, double sigma0, int half, double tau)
    {
        return sigma0 * std::pow(tau / tau0, half / 2.0);
    }

private:
    void Publish(std::shared_ptr<const StabilityResult> result);

    const DataSet& data_;
    mutable std::mutex mutex_;
    StabilityViewOptions options_;
    std::shared_ptr<const StabilityResult> current_;
    platform::Event done_{true};
};
