#include "analysis/FftWorkspace.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "plotcore/SourceData.h"

namespace {
// How many elements a tight loop handles between two stop tests.
constexpr std::size_t kStopEvery = 4096;
}

FftWorkspace::FftWorkspace(StopTest stop) : stop_(std::move(stop)) {}

void FftWorkspace::Free()
{
    std::vector<double>().swap(re_);
    std::vector<double>().swap(im_);
    n_ = 0;
    dt_ = 0;
}

bool FftWorkspace::TimeIncreases(const SourceData& parent, std::size_t from, std::size_t to)
{
    to = std::min(to, parent.GetnSamples());
    if (from >= to)
        return false;
    const double span = parent.xGet(to - 1) - parent.xGet(from);
    return span > 0 && std::isfinite(span);
}

bool FftWorkspace::Resample(const SourceData& parent, std::size_t from, std::size_t to,
                            bool autoSize, unsigned exponent)
{
    Free();
    to = std::min(to, parent.GetnSamples());
    if (from >= to || to - from < 2 || !TimeIncreases(parent, from, to))
        return false;
    const std::size_t count = to - from;
    const double x0 = parent.xGet(from);
    const double span = parent.xGet(to - 1) - x0;

    std::size_t n;
    if (autoSize)
        n = std::bit_floor(count);
    else
        n = std::size_t(1) << std::clamp(exponent, kMinExponent, kMaxExponent);
    re_.assign(n, 0.0);
    im_.assign(n, 0.0);
    n_ = n;
    dt_ = span / double(n);

    if (count == n) {
        // The samples are the points transformed: their own spacing is the step.
        dt_ = span / double(n - 1);
        for (std::size_t i = 0; i < n; ++i) {
            if (i % kStopEvery == 0 && Stopped())
                return false;
            re_[i] = parent.yGet(from + i);
        }
        return true;
    }
    const std::size_t last = count - 1;
    std::size_t j = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (k % kStopEvery == 0 && Stopped())
            return false;
        const double t = x0 + double(k) * dt_;
        while (j < last && parent.xGet(from + j) <= t)
            ++j;
        const std::size_t a = j == 0 ? 0 : j - 1;
        const double xa = parent.xGet(from + a), xb = parent.xGet(from + j);
        const double ya = parent.yGet(from + a), yb = parent.yGet(from + j);
        re_[k] = xb != xa ? ya + (yb - ya) / (xb - xa) * (t - xa) : yb;
    }
    return true;
}

bool FftWorkspace::ApplyWindow(int window)
{
    if (window != Hamming && window != Hanning)
        return true;
    if (!HasArrays())
        return false;
    double sum = 0;
    for (double v : re_)
        sum += v;
    const double mean = sum / double(n_);
    const double a = window == Hamming ? 0.54 : 0.5;
    const double b = window == Hamming ? 0.46 : 0.5;
    const double omega = 2.0 * std::numbers::pi / double(n_);
    for (std::size_t i = 0; i < n_; ++i) {
        if (i % kStopEvery == 0 && Stopped())
            return false;
        re_[i] = (re_[i] - mean) * (a - b * std::cos(double(i) * omega)) + mean;
    }
    return true;
}

bool FftWorkspace::Transform()
{
    return HasArrays() && BitReverse() && Butterflies();
}

bool FftWorkspace::BitReverse()
{
    // r runs through the bit-reversed counterparts of i: a reversed increment.
    std::size_t r = 0;
    for (std::size_t i = 0; i < n_; ++i) {
        if (i % kStopEvery == 0 && Stopped())
            return false;
        if (r > i) {
            std::swap(re_[i], re_[r]);
            std::swap(im_[i], im_[r]);
        }
        std::size_t bit = n_ >> 1;
        while (bit != 0 && (r & bit) != 0) {
            r ^= bit;
            bit >>= 1;
        }
        r |= bit;
    }
    return true;
}

// Stage m combines pairs m apart with the twiddle w_j = e^(-i pi j / m), advanced by
// one complex multiplication per j. The twiddles of a stage are computed first so that
// the butterflies can walk the arrays in memory order.
bool FftWorkspace::Butterflies()
{
    std::vector<double> wr(n_ / 2), wi(n_ / 2);
    for (std::size_t m = 1; m < n_; m *= 2) {
        if (Stopped())
            return false;
        const double theta = std::numbers::pi / double(m);
        const double c = std::cos(theta), s = -std::sin(theta);
        double ur = 1.0, ui = 0.0;
        for (std::size_t j = 0; j < m; ++j) {
            wr[j] = ur;
            wi[j] = ui;
            const double t = ur * c - ui * s;
            ui = ur * s + ui * c;
            ur = t;
        }
        for (std::size_t i0 = 0; i0 < n_; i0 += 2 * m) {
            double* ar = &re_[i0];
            double* ai = &im_[i0];
            double* br = &re_[i0 + m];
            double* bi = &im_[i0 + m];
            for (std::size_t j = 0; j < m; ++j) {
                const double tr = wr[j] * br[j] - wi[j] * bi[j];
                const double ti = wr[j] * bi[j] + wi[j] * br[j];
                br[j] = ar[j] - tr;
                bi[j] = ai[j] - ti;
                ar[j] += tr;
                ai[j] += ti;
            }
            if (m >= kStopEvery && Stopped())
                return false;
        }
    }
    return true;
}

std::size_t FftWorkspace::FillSpectrum(SourceData& out) const
{
    const std::size_t h = n_ / 2;
    std::size_t peak = 0;
    double best = std::numeric_limits<double>::min();
    for (std::size_t k = 0; k < h; ++k) {
        double a = std::sqrt(re_[k] * re_[k] + im_[k] * im_[k]) / double(h);
        if (k == 0)
            a /= 2;
        else if (a > best) {
            best = a;
            peak = k;
        }
        out.Add(double(k) / (dt_ * double(2 * h)), a, false);
    }
    return peak;
}
