#include "stability/NoiseType.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "stability/DeviationSums.h"

namespace stability {

namespace {

constexpr std::size_t kLag1Points = 30;
// The autocorrelation is known well enough from this many points (its spread is about
// 1 / sqrt(n)): longer records are read only that far.
constexpr std::size_t kLag1Cap = std::size_t(1) << 17;
constexpr std::size_t kB1Averages = 16;   // fewer: too loose; the caller keeps the tau before

// Runs of values whose neighbours are joined.
using Runs = std::vector<std::vector<double>>;

std::size_t Count(const Runs& runs)
{
    std::size_t n = 0;
    for (const auto& r : runs)
        n += r.size();
    return n;
}

// Phase at every m-th point (at most kLag1Cap of them), cut where links break, with the
// decimated index of each run's first point (the points are numbered 0, 1, ... across runs).
struct Decimation {
    Runs runs;
    std::vector<std::size_t> first;
};

Decimation Decimated(const PhaseData& data, std::size_t m)
{
    Decimation d;
    const double* x = data.X();
    std::size_t count = 0;
    for (std::size_t i = 0; i < data.Size() && count < kLag1Cap; i += m, ++count) {
        if (i == 0 || !data.Joined(i - m, i)) {
            d.runs.emplace_back();
            d.first.push_back(count);
        }
        d.runs.back().push_back(x[i]);
    }
    return d;
}

// The phase less its least-squares quadratic (a frequency offset and a drift), which would
// otherwise dominate the autocorrelation of any record whose nominal rate is off.
Runs Detrended(const Decimation& d)
{
    const double last = double(Count(d.runs)) - 1;
    const double mid = last / 2, half = std::max(last / 2, 1.0);
    auto at = [&](std::size_t k, std::size_t i) { return (double(d.first[k] + i) - mid) / half; };
    // Normal equations of c0 + c1 u + c2 u^2, u in [-1, 1].
    double s[5] = {}, r[3] = {};
    for (std::size_t k = 0; k < d.runs.size(); ++k)
        for (std::size_t i = 0; i < d.runs[k].size(); ++i) {
            const double u = at(k, i), v = d.runs[k][i];
            double p = 1;
            for (int j = 0; j < 5; ++j, p *= u) {
                s[j] += p;
                if (j < 3)
                    r[j] += p * v;
            }
        }
    double a[3][4] = {{s[0], s[1], s[2], r[0]}, {s[1], s[2], s[3], r[1]}, {s[2], s[3], s[4], r[2]}};
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int row = c + 1; row < 3; ++row)
            if (std::fabs(a[row][c]) > std::fabs(a[pivot][c]))
                pivot = row;
        if (!(std::fabs(a[pivot][c]) > 0))
            return d.runs;   // too few distinct points for a quadratic: as they are
        std::swap(a[c], a[pivot]);
        for (int row = 0; row < 3; ++row)
            if (row != c) {
                const double f = a[row][c] / a[c][c];
                for (int j = c; j < 4; ++j)
                    a[row][j] -= f * a[c][j];
            }
    }
    const double c0 = a[0][3] / a[0][0], c1 = a[1][3] / a[1][1], c2 = a[2][3] / a[2][2];
    Runs out = d.runs;
    for (std::size_t k = 0; k < out.size(); ++k)
        for (std::size_t i = 0; i < out[k].size(); ++i) {
            const double u = at(k, i);
            out[k][i] -= c0 + (c1 + c2 * u) * u;
        }
    return out;
}

Runs Differenced(const Runs& runs)
{
    Runs out;
    for (const auto& r : runs) {
        if (r.size() < 2)
            continue;
        std::vector<double> d(r.size() - 1);
        for (std::size_t i = 0; i + 1 < r.size(); ++i)
            d[i] = r[i + 1] - r[i];
        out.push_back(std::move(d));
    }
    return out;
}

double Lag1(const Runs& runs)
{
    double mean = 0;
    std::size_t n = 0;
    for (const auto& r : runs)
        for (double v : r) {
            mean += v;
            ++n;
        }
    mean /= double(n);
    double num = 0, den = 0;
    for (const auto& r : runs)
        for (std::size_t i = 0; i < r.size(); ++i) {
            const double a = r[i] - mean;
            den += a * a;
            if (i + 1 < r.size())
                num += a * (r[i + 1] - mean);
        }
    return den > 0 ? num / den : 0.0;
}

std::optional<NoiseEstimate> ByLag1(Runs z, int dmax)
{
    for (int d = 0;; ++d) {
        if (Count(z) < 3)
            return std::nullopt;
        const double r1 = Lag1(z);
        const double delta = r1 > -0.5 ? r1 / (1 + r1) : -1.0; // -1 from r1 = -0.5 down
        if (delta < 0.25 || d >= dmax) {
            // Redder than the family's last kind (a drift or a slow modulation): that kind,
            // the reddest one its degrees of freedom are defined for. Bluer than white PM
            // (a chance negative correlation of white phase): white PM.
            const int alpha = int(-std::lround(2 * delta)) - 2 * d + 2;
            return NoiseEstimate{std::clamp(alpha, 2 - 2 * dmax, 2), NoiseMethod::Lag1};
        }
        z = Differenced(z);
    }
}

// Theoretical B1 for sigma^2(tau) ~ tau^mu over n frequency averages.
double B1Theory(double n, int mu)
{
    if (mu == 0)
        return n * std::log(n) / (2 * (n - 1) * std::log(2.0));
    return n * (1 - std::pow(n, mu)) / (2 * (n - 1) * (1 - std::pow(2.0, mu)));
}

std::optional<NoiseEstimate> ByB1(const PhaseData& data, std::size_t m, const Runs& phase)
{
    const Runs y = Differenced(phase);
    const std::size_t n = Count(y);
    if (n < kB1Averages)
        return std::nullopt;
    double mean = 0;
    for (const auto& r : y)
        for (double v : r)
            mean += v;
    mean /= double(n);
    double standard = 0, allan = 0;
    std::size_t pairs = 0;
    for (const auto& r : y)
        for (std::size_t i = 0; i < r.size(); ++i) {
            standard += (r[i] - mean) * (r[i] - mean);
            if (i + 1 < r.size()) {
                allan += (r[i + 1] - r[i]) * (r[i + 1] - r[i]);
                ++pairs;
            }
        }
    if (pairs == 0 || allan <= 0)
        return std::nullopt;
    const double b1 = (standard / double(n - 1)) / (allan / (2 * double(pairs)));
    // The nearest mu on a log scale, boundaries at the geometric means.
    int mu = -2;
    for (int candidate = -1; candidate <= 1; ++candidate) {
        const double boundary = std::sqrt(B1Theory(double(n), candidate - 1) * B1Theory(double(n), candidate));
        if (b1 > boundary)
            mu = candidate;
    }
    if (mu > -2)
        return NoiseEstimate{-mu - 1, NoiseMethod::B1};
    // White or flicker PM: the ratio of modified to Allan variance, 1/m for white PM and
    // 3.37 / (1.038 + 3 ln(pi m)) for flicker PM (high-frequency cut-off 1 / (2 tau0)).
    const TermSum mod = SumTerms(data, DeviationKind::Mdev, m, 0, data.Size());
    const TermSum avar = SumTerms(data, DeviationKind::Oadev, m, 0, data.Size());
    const double md = DeviationFromSum(DeviationKind::Mdev, m, 1.0, mod);
    const double ad = DeviationFromSum(DeviationKind::Oadev, m, 1.0, avar);
    if (!(ad > 0) || !std::isfinite(md))
        return NoiseEstimate{2, NoiseMethod::B1};
    const double ratio = md * md / (ad * ad);
    const double white = 1.0 / double(m);
    const double flicker = 3.37 / (1.038 + 3 * std::log(M_PI * double(m)));
    return NoiseEstimate{ratio > std::sqrt(white * flicker) ? 1 : 2, NoiseMethod::B1};
}

} // namespace

std::optional<NoiseEstimate> IdentifyNoise(const PhaseData& data, std::size_t m, NoiseFamily family)
{
    if (m == 0)
        return std::nullopt;
    // Every family from the decimated phase: averaging it over m (the modified kinds' own
    // filter) correlates its differences and would make random-walk FM look like -3.
    const Decimation z = Decimated(data, m);
    if (Count(z.runs) >= kLag1Points)
        return ByLag1(Detrended(z), family == NoiseFamily::Hadamard ? 3 : 2);
    return ByB1(data, m, z.runs);
}

std::string_view NoiseName(int alpha)
{
    switch (alpha) {
    case 2: return "white PM";
    case 1: return "flicker PM";
    case 0: return "white FM";
    case -1: return "flicker FM";
    case -2: return "random-walk FM";
    case -3: return "flicker-walk FM";
    case -4: return "random-run FM";
    }
    return "unknown";
}

std::string_view NoiseKey(int alpha)
{
    switch (alpha) {
    case 2: return "WPM";
    case 1: return "FPM";
    case 0: return "WFM";
    case -1: return "FFM";
    case -2: return "RWFM";
    case -3: return "FWFM";
    case -4: return "RRFM";
    }
    return "?";
}

std::string NoiseText(const std::optional<NoiseEstimate>& noise)
{
    if (!noise)
        return "";
    const std::string name(NoiseName(noise->alpha));
    return noise->method == NoiseMethod::B1 ? name + " (B1)" : name;
}

} // namespace stability
