#include "analysis/FftWorkspace.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/ParallelTasks.h"
#include "analysis/RealFft.h"
#include "analysis/Twiddle.h"
#include "plotcore/SourceData.h"

namespace {
// How many elements a tight loop handles between two stop tests.
constexpr std::size_t kStopEvery = 4096;
// Elements per task of the passes that run on several threads (a stop test each).
constexpr std::size_t kChunk = 1 << 15;

using platform::ThreadsFor;

template <class Task>
bool RunTasks(std::size_t count, unsigned threads, const StopTest& stop, const Task& task)
{
    return platform::RunTasks(count, threads, [&] { return ShouldStop(stop); }, task);
}
}

FftWorkspace::FftWorkspace(StopTest stop) : stop_(std::move(stop)) {}

void FftWorkspace::Free()
{
    re_.Free();
    im_.Free();
    n_ = 0;
    dt_ = 0;
    sumKnown_ = false;
}

void FftWorkspace::Clear()
{
    re_.Clear();
    im_.Clear();
    n_ = 0;
    dt_ = 0;
    sumKnown_ = false;
}

bool FftWorkspace::TimeIncreases(const SourceData& parent, std::size_t from, std::size_t to)
{
    to = std::min(to, parent.GetnSamples());
    if (from >= to)
        return false;
    const double span = parent.xGet(to - 1) - parent.xGet(from);
    return span > 0 && std::isfinite(span);
}

namespace {

// A parent's samples from index `from` on, read by pointer within the storage run that
// holds the index asked for.
class SampleRuns {
public:
    SampleRuns(const SourceData& parent, std::size_t from) : parent_(parent), from_(from) {}
    // Sample from + i.
    double X(std::size_t i)
    {
        Reach(i);
        return x_[i - begin_];
    }
    double Y(std::size_t i)
    {
        Reach(i);
        return y_[i - begin_];
    }
    // Samples from + i .. from + i + contiguous - 1 lie one after another from x and y.
    void Run(std::size_t i, const double*& x, const double*& y, std::size_t& contiguous)
    {
        x = parent_.xRun(from_ + i, contiguous);
        y = parent_.yRun(from_ + i, contiguous);
    }

private:
    void Reach(std::size_t i)
    {
        if (i - begin_ < count_)   // also false below begin_
            return;
        Run(i, x_, y_, count_);
        begin_ = i;
    }

    const SourceData& parent_;
    std::size_t from_;
    std::size_t begin_ = 0, count_ = 0;
    const double* x_ = nullptr;
    const double* y_ = nullptr;
};

// Sum of a[0 .. n), in order.
double SumOf(const double* a, std::size_t n)
{
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += a[i];
    return sum;
}

} // namespace

bool FftWorkspace::Resample(const SourceData& parent, std::size_t from, std::size_t to,
                            bool autoSize, unsigned exponent)
{
    Clear();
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
    if (!re_.Resize(n) || !im_.Resize(n)) {
        Free();
        return false;
    }
    n_ = n;
    const double dt = span / double(n);
    dt_ = dt;
    const unsigned threads = ThreadsFor(std::max(n, count));
    const std::size_t chunks = (n + kChunk - 1) / kChunk;
    double* out = re_.data();
    // The grid's sum by chunks, for the window's mean.
    std::vector<double> sums(chunks, 0.0);
    auto finish = [&](bool ok) {
        if (ok) {
            sum_ = SumOf(sums.data(), chunks);
            sumKnown_ = true;
        }
        return ok;
    };

    if (count == n) {
        // The samples are the points transformed: their own spacing is the step.
        dt_ = span / double(n - 1);
        return finish(RunTasks(chunks, threads, stop_, [&](std::size_t c) {
            SampleRuns runs(parent, from);
            const std::size_t begin = c * kChunk, end = std::min(n, begin + kChunk);
            for (std::size_t i = begin; i < end;) {
                const double *x, *y;
                std::size_t m;
                runs.Run(i, x, y, m);
                m = std::min(m, end - i);
                std::copy(y, y + m, out + i);
                i += m;
            }
            sums[c] = SumOf(out + begin, end - begin);
        }));
    }
    const std::size_t last = count - 1;
    // Point k interpolates between samples j - 1 and j, where j is the first sample
    // after x0 + k dt (the last sample when none is): a scan that only moves forward,
    // on to sample `until` after the last point. ordered: whether each sample the scan
    // stepped onto was at least the one before.
    auto fill = [&](std::size_t k, std::size_t end, std::size_t j, std::size_t until, bool& ordered) {
        SampleRuns runs(parent, from);
        double xb = runs.X(j), yb = runs.Y(j);
        double xa = j == 0 ? xb : runs.X(j - 1), ya = j == 0 ? yb : runs.Y(j - 1);
        bool up = xa <= xb;
        for (; k < end; ++k) {
            const double t = x0 + double(k) * dt;
            while (j < last && xb <= t) {
                xa = xb;
                ya = yb;
                ++j;
                xb = runs.X(j);
                yb = runs.Y(j);
                up &= xa <= xb;
            }
            out[k] = xb != xa ? ya + (yb - ya) / (xb - xa) * (t - xa) : yb;
        }
        for (; j < until; ++j) {
            const double next = runs.X(j + 1);
            up &= xb <= next;
            xb = next;
        }
        ordered &= up;
        return j;
    };
    // The first sample after t, if x does not decrease.
    auto after = [&](double t) {
        std::size_t lo = 0, hi = last;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (parent.xGet(from + mid) <= t)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    if (threads > 1) {
        // If x does not decrease, the scan's j at a chunk's first point is the first
        // sample above its time, found by bisection. Each chunk's scan runs on to where
        // the next one starts and checks the order of the samples it passes; they then
        // cover every sample from the first to the last, so the chunks' results stand
        // when all found order. Otherwise one scan from the start follows.
        std::atomic<bool> ordered{true};
        if (!RunTasks(chunks, threads, stop_, [&](std::size_t c) {
                const std::size_t k = c * kChunk, end = std::min(n, k + kChunk);
                const std::size_t start = c == 0 ? 0 : after(x0 + double(k) * dt);
                const std::size_t until = end == n ? last : after(x0 + double(end) * dt);
                bool up = true;
                fill(k, end, start, until, up);
                sums[c] = SumOf(out + k, end - k);
                if (!up)
                    ordered = false;
            }))
            return false;
        if (ordered.load())
            return finish(true);
    }
    std::size_t j = 0;
    bool unused = true;
    for (std::size_t k = 0; k < n; k += kStopEvery) {
        if (Stopped())
            return false;
        j = fill(k, std::min(n, k + kStopEvery), j, 0, unused);
    }
    for (std::size_t c = 0; c < chunks; ++c)
        sums[c] = SumOf(out + c * kChunk, std::min(n, (c + 1) * kChunk) - c * kChunk);
    return finish(true);
}

bool FftWorkspace::ApplyWindow(int window)
{
    if (window != Hamming && window != Hanning)
        return true;
    if (!HasArrays())
        return false;
    const unsigned threads = ThreadsFor(n_);
    const std::size_t chunks = (n_ + kChunk - 1) / kChunk;
    if (!sumKnown_) {
        std::vector<double> sums(chunks, 0.0);
        if (!RunTasks(chunks, threads, stop_, [&](std::size_t c) {
                const std::size_t begin = c * kChunk;
                sums[c] = SumOf(re_.data() + begin, std::min(n_, begin + kChunk) - begin);
            }))
            return false;
        sum_ = SumOf(sums.data(), chunks);
    }
    const double mean = sum_ / double(n_);
    sumKnown_ = false;   // the windowed points no longer add up to it
    const double a = window == Hamming ? 0.54 : 0.5;
    const double b = window == Hamming ? 0.46 : 0.5;
    // cos(2 pi i / N) is the real part of the twiddle e^(-2 pi i i / N).
    const TwiddleTable cosines(n_);
    double* re = re_.data();
    return RunTasks(chunks, threads, stop_, [&](std::size_t c) {
        cosines.ForEach(c * kChunk, std::min(n_, (c + 1) * kChunk), [&](std::size_t i, Twiddle w) {
            re[i] = (re[i] - mean) * (a - b * w.re) + mean;
        });
    });
}

bool FftWorkspace::Transform()
{
    sumKnown_ = false;
    return HasArrays() && RealTransform(re_.data(), im_.data(), n_, stop_, ThreadsFor(n_));
}

std::size_t FftWorkspace::FillSpectrum(SourceData& out)
{
    const std::size_t h = n_ / 2;
    if (h == 0)
        return 0;
    // The amplitudes into re, the frequencies into im (in chunks on several threads),
    // the strongest non-zero frequency of each chunk; then one append.
    const std::size_t chunks = (h + kChunk - 1) / kChunk;
    std::vector<std::size_t> peaks(chunks, 0);
    // h is a power of two: multiplying by 1 / h rounds as dividing by h does.
    const double scale = 1 / double(h), step = dt_ * double(2 * h);
    double* re = re_.data();
    double* im = im_.data();
    RunTasks(chunks, ThreadsFor(h), StopTest{}, [&](std::size_t c) {
        const std::size_t begin = c * kChunk, end = std::min(h, begin + kChunk);
        for (std::size_t k = begin; k < end; ++k) {
            re[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]) * scale;
            im[k] = double(k) / step;
        }
        if (begin == 0)
            re[0] /= 2;
        std::size_t peak = 0;
        double best = std::numeric_limits<double>::min();
        for (std::size_t k = std::max<std::size_t>(begin, 1); k < end; ++k)
            if (re[k] > best) {
                best = re[k];
                peak = k;
            }
        peaks[c] = peak;
    });
    std::size_t peak = 0;
    double best = std::numeric_limits<double>::min();
    for (std::size_t p : peaks)
        if (p != 0 && re_[p] > best) {   // the first of equal amplitudes, as one scan
            best = re_[p];
            peak = p;
        }
    out.AddBlock(im_.data(), re_.data(), h, false);
    return peak;
}
