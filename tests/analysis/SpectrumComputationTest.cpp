#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "analysis/FftWorkspace.h"
#include "plotcore/SourceData.h"

namespace {

void Fill(SourceData& s, std::size_t n, double (*x)(std::size_t), double (*y)(double))
{
    for (std::size_t i = 0; i < n; ++i)
        s.Add(x(i), y(x(i)), false);
}

TEST(FftWorkspace, SizeAndGrid)
{
    struct Case {
        std::size_t samples;
        bool autoSize;
        unsigned exponent;
        std::size_t n;
    } cases[] = {{1000, true, 9, 512}, {512, true, 3, 512}, {513, true, 9, 512},
                 {100, false, 12, 4096}, {1000, false, 6, 64}, {2, true, 9, 2}};
    for (const Case& c : cases) {
        SourceData s;
        Fill(s, c.samples, [](std::size_t i) { return 0.5 + 1e-3 * double(i); },
             [](double x) { return 3 * x + 1; });
        FftWorkspace w;
        ASSERT_TRUE(w.Resample(s, 0, c.samples, c.autoSize, c.exponent)) << c.samples;
        ASSERT_EQ(w.Size(), c.n) << c.samples;
        const double span = 1e-3 * double(c.samples - 1);
        // Samples taken as they are keep their spacing; a grid of N points spans N steps.
        EXPECT_DOUBLE_EQ(w.Dt(), span / double(c.samples == c.n ? c.n - 1 : c.n));
        // A straight line is reproduced on the grid (or taken as it is when count == N).
        for (std::size_t k = 0; k < c.n; k += c.n / 8 + 1) {
            const double t = c.samples == c.n ? s.xGet(k) : 0.5 + double(k) * w.Dt();
            EXPECT_NEAR(w.Re()[k], 3 * t + 1, 1e-9) << c.samples << " k=" << k;
        }
        SourceData out;
        w.Transform();
        w.FillSpectrum(out);
        EXPECT_EQ(out.GetnSamples(), c.n / 2);
    }
}

// The grid of a series long enough to be resampled on several threads equals one
// forward scan's: point k between samples j - 1 and j, j the first sample after
// x0 + k dt (the last when none is), for time that rises unevenly, stands still, steps
// back once, or holds a NaN.
TEST(FftWorkspace, LargeGridsEqualOneForwardScan)
{
    const std::size_t count = 300'001;
    struct Case {
        const char* name;
        double (*x)(std::size_t);
    } cases[] = {
        {"uneven", [](std::size_t i) { return double(i) + 0.45 * std::sin(0.01 * double(i)); }},
        {"standing", [](std::size_t i) { return double(i / 3); }},
        {"step back", [](std::size_t i) { return double(i) - (i >= 150'000 ? 70'000.0 : 0.0); }},
        {"NaN", [](std::size_t i) { return i == 123'456 ? std::nan("") : double(i); }},
    };
    for (const Case& c : cases) {
        SourceData s;
        std::vector<double> xs(count), ys(count);
        for (std::size_t i = 0; i < count; ++i) {
            xs[i] = c.x(i);
            ys[i] = std::cos(0.001 * double(i)) + double(i % 5);
            s.Add(xs[i], ys[i], false);
        }
        FftWorkspace w;
        ASSERT_TRUE(w.Resample(s, 0, count, true, 0)) << c.name;
        const std::size_t n = w.Size();
        ASSERT_EQ(n, std::size_t(1) << 18) << c.name;
        std::size_t j = 0, wrong = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const double t = xs[0] + double(k) * w.Dt();
            while (j < count - 1 && xs[j] <= t)
                ++j;
            const std::size_t a = j == 0 ? 0 : j - 1;
            const double want = xs[j] != xs[a] ? ys[a] + (ys[j] - ys[a]) / (xs[j] - xs[a]) * (t - xs[a]) : ys[j];
            if (!(w.Re()[k] == want || (std::isnan(want) && std::isnan(w.Re()[k]))))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << c.name;
    }
}

TEST(FftWorkspace, TooLittleDataGivesNoArrays)
{
    SourceData s;
    FftWorkspace w;
    EXPECT_FALSE(w.Resample(s, 0, 0, true, 9));
    s.Add(1, 1, false);
    EXPECT_FALSE(w.Resample(s, 0, 1, true, 9));
    s.Add(1, 2, false);   // no span
    EXPECT_FALSE(w.Resample(s, 0, 2, true, 9));
    EXPECT_FALSE(w.HasArrays());
}

TEST(FftWorkspace, ConstantSeriesGivesItsValueAtZeroWithAnyWindow)
{
    for (int window : {FftWorkspace::Rectangular, FftWorkspace::Hamming, FftWorkspace::Hanning}) {
        SourceData s;
        for (int i = 0; i < 700; ++i)
            s.Add(i * 0.01, 4.25, false);
        FftWorkspace w;
        ASSERT_TRUE(w.Resample(s, 0, 700, true, 9));
        ASSERT_TRUE(w.ApplyWindow(window));
        for (double v : w.Re())   // windowing around the mean leaves a constant alone
            ASSERT_NEAR(v, 4.25, 1e-12) << window;
        ASSERT_TRUE(w.Transform());
        SourceData out;
        EXPECT_EQ(w.FillSpectrum(out), 0u) << "no non-zero frequency stands out";
        EXPECT_NEAR(out.yGet(0), 4.25, 1e-12);
        for (std::size_t k = 1; k < out.GetnSamples(); ++k)
            ASSERT_LT(out.yGet(k), 1e-12) << window << " k=" << k;
    }
}

// x_i -> (x_i - mean) (a - b cos(2 pi i / N)) + mean, the mean that of the grid, for
// grids taken as they are and interpolated, on one thread and on several.
TEST(FftWorkspace, WindowsAroundTheGridsMean)
{
    struct Case {
        std::size_t samples;
        int window;
        double a, b;
    } cases[] = {{1 << 17, FftWorkspace::Hanning, 0.5, 0.5},
                 {(1 << 17) + 999, FftWorkspace::Hamming, 0.54, 0.46},
                 {700, FftWorkspace::Hanning, 0.5, 0.5}};
    for (const Case& c : cases) {
        SourceData s;
        for (std::size_t i = 0; i < c.samples; ++i)
            s.Add(double(i), std::sin(0.37 * double(i)) + double(i % 11) + 1e-4 * double(i), false);
        FftWorkspace w;
        ASSERT_TRUE(w.Resample(s, 0, c.samples, true, 0));
        const std::vector<double> grid(w.Re().begin(), w.Re().end());
        double mean = 0;
        for (double v : grid)
            mean += v;
        mean /= double(grid.size());
        ASSERT_TRUE(w.ApplyWindow(c.window));
        const double n = double(grid.size());
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < grid.size(); ++i) {
            const double want = (grid[i] - mean) * (c.a - c.b * std::cos(2 * std::numbers::pi * double(i) / n)) + mean;
            if (!(std::abs(w.Re()[i] - want) <= 1e-12 * (1 + std::abs(want))))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << c.samples;
    }
}

TEST(FftWorkspace, TransformMatchesTheDefinition)
{
    const std::size_t n = 64;
    SourceData s;
    std::vector<double> data(n);
    for (std::size_t i = 0; i < n; ++i) {
        data[i] = std::sin(0.3 * double(i)) + 0.1 * double(i % 7);
        s.Add(double(i), data[i], false);
    }
    FftWorkspace w;
    ASSERT_TRUE(w.Resample(s, 0, n, true, 0));
    ASSERT_TRUE(w.Transform());
    for (std::size_t k = 0; k < n; ++k) {
        std::complex<double> x;
        for (std::size_t j = 0; j < n; ++j)
            x += data[j] * std::polar(1.0, -2 * std::numbers::pi * double(k * j) / double(n));
        EXPECT_NEAR(w.Re()[k], x.real(), 1e-10) << k;
        EXPECT_NEAR(w.Im()[k], x.imag(), 1e-10) << k;
    }
}

TEST(FftWorkspace, SinePeakAmplitudeAndFrequency)
{
    // 1024 samples at 1 ms of 2 sin(2 pi 125 t) + 0.5: 125 Hz lies on bin 128 of 1024.
    SourceData s;
    for (int i = 0; i < 1024; ++i) {
        const double t = i * 1e-3;
        s.Add(t, 2 * std::sin(2 * std::numbers::pi * 125 * t) + 0.5, false);
    }
    FftWorkspace w;
    // 1024 samples are taken as they are: the grid spacing is their spacing.
    ASSERT_TRUE(w.Resample(s, 0, 1024, true, 9));
    EXPECT_DOUBLE_EQ(w.Dt(), 1e-3);
    ASSERT_TRUE(w.Transform());
    SourceData out;
    const std::size_t peak = w.FillSpectrum(out);
    EXPECT_EQ(peak, 128u);
    EXPECT_NEAR(out.xGet(peak), 125.0, 1e-9);
    EXPECT_NEAR(out.yGet(peak), 2.0, 1e-9);
    EXPECT_NEAR(out.yGet(0), 0.5, 1e-9);
}

TEST(FftWorkspace, StopEndsEveryStep)
{
    SourceData s;
    for (int i = 0; i < 5000; ++i)
        s.Add(i, i % 3, false);
    std::atomic<bool> stop{false};
    FftWorkspace w([&] { return stop.load(); });
    ASSERT_TRUE(w.Resample(s, 0, 5000, true, 9));
    stop = true;
    EXPECT_FALSE(w.ApplyWindow(FftWorkspace::Hanning));
    EXPECT_FALSE(w.Transform());
    EXPECT_FALSE(w.Resample(s, 0, 5000, true, 9));
}

} // namespace
