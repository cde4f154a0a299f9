#include "cli/StabilityTables.h"

#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/StabilityInput.h"
#include "cli/NumberFormat.h"
#include "cli/Subcommand.h"
#include "stability/NoiseSpectrum.h"
#include "stability/StabilityAnalysis.h"

using namespace stability;

namespace {

std::vector<DeviationKind> Kinds(const CommandLine& line)
{
    std::vector<DeviationKind> kinds;
    const auto text = line.Value("stability");
    if (!text)
        return kinds;
    std::stringstream list(*text);
    std::string key;
    while (std::getline(list, key, ',')) {
        if (key.empty())
            continue;
        if (key == "all") {
            kinds.assign(std::begin(kAllDeviationKinds), std::end(kAllDeviationKinds));
            continue;
        }
        const auto kind = DeviationFromKey(key);
        if (!kind) {
            std::string known;
            for (DeviationKind k : kAllDeviationKinds)
                known += (known.empty() ? "" : ", ") + std::string(DeviationKey(k));
            throw UsageError("no deviation '" + key + "' (" + known + " or all)");
        }
        kinds.push_back(*kind);
    }
    if (kinds.empty())
        throw UsageError("--stability needs one or more of adev, oadev, mdev, tdev, hdev, ohdev, totdev, mtie");
    return kinds;
}

StabilityOptions Options(const CommandLine& line)
{
    StabilityOptions o;
    if (const auto taus = line.Value("taus")) {
        const auto spacing = TauSpacingFromKey(*taus);
        if (!spacing)
            throw UsageError("--taus is all, octave or decade");
        o.spacing = *spacing;
    }
    // 0.683 or 68.3 (%).
    if (const auto ci = line.Double("ci", 0, 100)) {
        const double level = *ci >= 1 ? *ci / 100 : *ci;
        if (!(level > 0 && level < 1))
            throw UsageError("--ci is a confidence between 0 and 1 (or 0 and 100 %), both ends excluded");
        o.confidence = level;
    }
    return o;
}

std::optional<double> Nominal(const CommandLine& line)
{
    const double largest = std::numeric_limits<double>::max();
    const auto nominal = line.Double("nominal", -largest, largest);
    if (nominal && *nominal == 0)
        throw UsageError("--nominal must not be 0");
    return nominal;
}

std::string Header(const char* name, std::string_view unit)
{
    return unit.empty() ? std::string(name) : std::string(name) + " (" + std::string(unit) + ")";
}

void WriteCurve(TableWriter& out, const StabilityCurve& curve, const StabilityInput& in, double confidence)
{
    const std::string_view unit = DeviationUnit(curve.kind);
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.4g %%", confidence * 100);
    const std::string level = percent;
    const std::string title = std::string(DeviationName(curve.kind)) + " of the " + in.description + ", tau0 "
                              + FormatNumber(in.data.Tau0()) + " s, " + std::to_string(in.samples) + " samples, "
                              + std::to_string(in.gaps) + (in.gaps == 1 ? " gap" : " gaps") + ", bounds at " + level;
    out.BeginTable(std::string(DeviationKey(curve.kind)), title,
                   {"Tau (s)", "Terms", Header("Deviation", unit), Header("Lower", unit), Header("Upper", unit),
                    "EDF", "Noise"},
                   {"tau", "terms", "deviation", "lower", "upper", "edf", "noise"});
    for (const auto& p : curve.points)
        out.AddRow({p.tau, double(p.terms), p.deviation, p.lower, p.upper, p.edf, NoiseText(p.noise)});
    out.EndTable();
}

void WriteSpectrum(TableWriter& out, const NoiseSpectrum& s, std::optional<double> carrier)
{
    std::vector<std::string> headers = {"Frequency (Hz)", "S_y (1/Hz)", "S_x (s^2/Hz)"};
    std::vector<std::string> names = {"frequency", "sy", "sx"};
    if (carrier) {
        headers.push_back("L (dBc/Hz)");
        names.push_back("l");
    }
    out.BeginTable("psd",
                   "Noise spectrum, Welch: " + std::to_string(s.segments) + " Hann segments of "
                       + std::to_string(s.segmentLength) + " points"
                       + (carrier ? ", carrier " + FormatNumber(*carrier) + " Hz" : ""),
                   headers, names);
    for (const auto& p : s.points) {
        std::vector<TableCell> row = {p.frequency, p.sy, p.sx};
        if (carrier)
            row.emplace_back(SsbPhaseNoise(p.sx, *carrier));
        out.AddRow(row);
    }
    out.EndTable();
}

} // namespace

void DeclareStabilityOptions(CommandLine& line)
{
    line.AddOption("stability");
    line.AddOption("taus");
    line.AddOption("ci");
    line.AddOption("nominal");
    line.AddFlag("psd");
    line.AddOption("carrier");
}

bool AsksForStability(const CommandLine& line) { return line.Has("stability") || line.Has("psd"); }

void CheckStabilityOptions(const CommandLine& line)
{
    const bool options = line.Has("taus") || line.Has("ci");
    if (options && !line.Has("stability"))
        throw UsageError("--taus and --ci go with --stability");
    if (line.Has("carrier") && !line.Has("psd"))
        throw UsageError("--carrier goes with --psd");
    if (line.Has("nominal") && !AsksForStability(line))
        throw UsageError("--nominal goes with --stability or --psd");
    Kinds(line);
    Options(line);
    Nominal(line);
    line.Double("carrier", std::numeric_limits<double>::min(), std::numeric_limits<double>::max());
}

int WriteStabilityTables(const CommandLine& line, TableWriter& out, const DataSet& data)
{
    std::string error;
    const auto in = StabilityFromDataSet(data, Nominal(line), error);
    if (!in) {
        PrintError("analyze", error);
        return kExitFailure;
    }
    out.AddField("nominal", TableCell(in->nominal));
    out.AddField("tau0", TableCell(in->data.Tau0()));
    out.AddField("gaps", TableCell(double(in->gaps)));
    const std::vector<DeviationKind> kinds = Kinds(line);
    if (!kinds.empty()) {
        const StabilityOptions options = Options(line);
        for (const auto& curve : ComputeStability(in->data, kinds, options)) {
            if (curve.points.empty()) {
                PrintError("analyze", std::string(DeviationName(curve.kind)) + " needs more data than the "
                                          + std::to_string(in->data.Size()) + " points there are");
                return kExitFailure;
            }
            WriteCurve(out, curve, *in, options.confidence);
        }
    }
    if (line.Has("psd")) {
        const NoiseSpectrum s = ComputeNoiseSpectrum(in->data);
        if (s.points.empty()) {
            PrintError("analyze", "the noise spectrum needs a gap-free run of at least 17 points");
            return kExitFailure;
        }
        WriteSpectrum(out, s, line.Double("carrier", std::numeric_limits<double>::min(),
                                          std::numeric_limits<double>::max()));
    }
    return kExitOk;
}
