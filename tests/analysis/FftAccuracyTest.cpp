// The transform against a long-double reference: a radix-2 FFT whose arithmetic and
// twiddles (cosl/sinl of the exact angle, folded to [0, pi/4]) carry 64-bit mantissas.
// Its own error, about 1e-19 * log2 N, lies five orders below the bound checked here,
// and it matches the definition computed directly in long double (first test).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <vector>

#include "analysis/FftWorkspace.h"
#include "plotcore/SourceData.h"

namespace {

using LD = long double;

// (cos, -sin) of 2 pi p / L in long double, the angle folded as in the transform.
void ExactTwiddle(std::size_t p, std::size_t L, LD& c, LD& s)
{
    const std::size_t quarter = L / 4;
    const std::size_t quadrant = p / quarter;
    std::size_t r = p % quarter;
    const bool swapped = 2 * r > quarter;
    if (swapped)
        r = quarter - r;
    const LD phi = LD(r) / LD(L) * 2 * std::numbers::pi_v<LD>;
    LD cc = std::cos(phi), ss = std::sin(phi);
    if (swapped)
        std::swap(cc, ss);
    LD cr, sr;
    switch (quadrant & 3) {
    case 0: cr = cc; sr = ss; break;
    case 1: cr = -ss; sr = cc; break;
    case 2: cr = -cc; sr = -ss; break;
    default: cr = ss; sr = -cc; break;
    }
    c = cr;
    s = -sr;
}

// In-place complex FFT of x (re, im), n >= 4 a power of two.
void ReferenceFft(std::vector<LD>& re, std::vector<LD>& im)
{
    const std::size_t n = re.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    // Twiddles W_n^j, j < n/2: products of two exactly computed factors (64 by 64 bits).
    std::size_t lo = 1;
    while (lo * lo < n / 2)
        lo *= 2;
    std::vector<LD> loC(lo), loS(lo), hiC(n / 2 / lo + 1), hiS(n / 2 / lo + 1);
    for (std::size_t j = 0; j < lo; ++j)
        ExactTwiddle(j, n, loC[j], loS[j]);
    for (std::size_t j = 0; j < hiC.size(); ++j)
        ExactTwiddle((j * lo) % n, n, hiC[j], hiS[j]);
    LD* xr = re.data();
    LD* xi = im.data();
    for (std::size_t half = 1; half < n; half *= 2) {
        const std::size_t step = n / (2 * half);
        for (std::size_t j = 0; j < half; ++j) {
            const std::size_t p = j * step;
            const LD ac = hiC[p / lo], as = hiS[p / lo], bc = loC[p % lo], bs = loS[p % lo];
            const LD wr = ac * bc - as * bs, wi = ac * bs + as * bc;
            for (std::size_t g = j; g < n; g += 2 * half) {
                LD* ar = xr + g;
                LD* ai = xi + g;
                const LD tr = wr * ar[half] - wi * ai[half];
                const LD ti = wr * ai[half] + wi * ar[half];
                ar[half] = *ar - tr;
                ai[half] = *ai - ti;
                *ar += tr;
                *ai += ti;
            }
        }
    }
}

// Uniform samples in [-1, 1), fixed seed, taken by the workspace as they are.
FftWorkspace Transformed(std::size_t n, std::vector<double>& input)
{
    SourceData s;
    std::mt19937_64 gen(n);
    for (std::size_t i = 0; i < n; ++i)
        s.Add(double(i), std::ldexp(double(gen() >> 11), -52) - 1.0, false);
    FftWorkspace w;
    EXPECT_TRUE(w.Resample(s, 0, n, true, 0));
    input.assign(w.Re().begin(), w.Re().end());
    EXPECT_TRUE(w.Transform());
    return w;
}

// sqrt(sum |X - ref|^2 / sum |ref|^2) over all N bins.
double RelativeError(const FftWorkspace& w, const std::vector<double>& input)
{
    const std::size_t n = input.size();
    std::vector<LD> re(input.begin(), input.end()), im(n, 0);
    ReferenceFft(re, im);
    LD err = 0, norm = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const LD dr = LD(w.Re()[k]) - re[k], di = LD(w.Im()[k]) - im[k];
        err += dr * dr + di * di;
        norm += re[k] * re[k] + im[k] * im[k];
    }
    return double(std::sqrt(err / norm));
}

TEST(FftAccuracy, ReferenceMatchesTheDefinition)
{
    const std::size_t n = 256;
    std::vector<LD> re(n), im(n, 0), x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = re[i] = std::sin(LD(i) * 0.37L) + LD(i % 5);
    ReferenceFft(re, im);
    for (std::size_t k = 0; k < n; ++k) {
        LD sr = 0, si = 0;
        for (std::size_t j = 0; j < n; ++j) {
            LD c, s;
            ExactTwiddle(k * j % n, n, c, s);
            sr += x[j] * c;
            si += x[j] * s;
        }
        ASSERT_NEAR(double(re[k]), double(sr), 1e-15) << k;
        ASSERT_NEAR(double(im[k]), double(si), 1e-15) << k;
    }
}

TEST(FftAccuracy, EverySizeShapeIsWithinDoubleRounding)
{
    // Sizes with one row, narrow blocks, square and oblong four-step shapes.
    for (unsigned e = 2; e <= 17; ++e) {
        std::vector<double> input;
        const FftWorkspace w = Transformed(std::size_t(1) << e, input);
        EXPECT_LT(RelativeError(w, input), 1e-15) << "2^" << e;
    }
}

TEST(FftAccuracy, TwoToTheTwentyFourWithinOneInTenToTheFourteen)
{
    std::vector<double> input;
    const FftWorkspace w = Transformed(std::size_t(1) << 24, input);
    const double err = RelativeError(w, input);
    std::ostringstream text;
    text << err;
    RecordProperty("relative_error", text.str());
    EXPECT_LE(err, 1e-14);
}

TEST(FftAccuracy, AStopDuringTheThreadedPassesEndsTheTransform)
{
    const std::size_t n = std::size_t(1) << 20;
    SourceData s;
    for (std::size_t i = 0; i < n; ++i)
        s.Add(double(i), double(i % 7), false);
    // 32 copying tasks, then 128 column, 16 row and 16 split tasks.
    for (int after : {40, 165, 185}) {
        std::atomic<int> calls{0};
        FftWorkspace w([&] { return calls.fetch_add(1) >= after; });
        ASSERT_TRUE(w.Resample(s, 0, n, true, 0));
        EXPECT_FALSE(w.Transform()) << after;
    }
}

} // namespace
