#include "app/StabilityPreferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/Preferences.h"

using namespace stability;

namespace {

constexpr const char* kSection = "Stability";
constexpr const char* kModes[] = {"deviations", "frequency noise", "phase noise", "ssb phase noise"};

std::string Read(const char* key) { return GetPrefString(kSection, key); }

// The whole text as a finite number, in the C locale.
std::optional<double> Number(const std::string& text)
{
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string Text(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Keys apart by spaces, every one known and none twice; empty otherwise.
std::vector<DeviationKind> Kinds(const std::string& text)
{
    std::vector<DeviationKind> kinds;
    std::istringstream in(text);
    for (std::string key; in >> key;) {
        const auto kind = DeviationFromKey(key);
        if (!kind || std::find(kinds.begin(), kinds.end(), *kind) != kinds.end())
            return {};
        kinds.push_back(*kind);
    }
    return kinds;
}

} // namespace

StabilityViewOptions ReadStabilityOptions()
{
    StabilityViewOptions o;
    const std::string mode = Read("Mode");
    for (std::size_t i = 0; i < std::size(kModes); ++i)
        if (mode == kModes[i])
            o.mode = StabilityMode(i);
    if (auto kinds = Kinds(Read("Deviations")); !kinds.empty())
        o.kinds = std::move(kinds);
    if (const auto spacing = TauSpacingFromKey(Read("Tau Set")))
        o.spacing = *spacing;
    if (const auto level = Number(Read("Confidence")); level && *level >= 0.01 && *level <= 0.999)
        o.confidence = *level;
    if (const auto nominal = Number(Read("Nominal")); nominal && *nominal != 0)
        o.nominal = *nominal;
    if (const auto carrier = Number(Read("Carrier")); carrier && *carrier > 0)
        o.carrier = *carrier;
    return o;
}

void WriteStabilityOptions(const StabilityViewOptions& o)
{
    SetPrefString(kSection, "Mode", kModes[std::size_t(o.mode)]);
    std::string kinds;
    for (DeviationKind k : o.kinds)
        kinds += (kinds.empty() ? "" : " ") + std::string(DeviationKey(k));
    SetPrefString(kSection, "Deviations", kinds);
    SetPrefString(kSection, "Tau Set", std::string(TauSpacingKey(o.spacing)));
    SetPrefString(kSection, "Confidence", Text(o.confidence));
    SetPrefString(kSection, "Nominal", o.nominal ? Text(*o.nominal) : "mean");
    SetPrefString(kSection, "Carrier", Text(o.carrier));
}
