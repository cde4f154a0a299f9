#include "analysis/StabilityEstimator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kStopEvery = 4096;
constexpr auto kStopPoll = std::chrono::milliseconds(20);

// One run of consecutive blocks of m terms of the MADEV sum. window is the current
// term, sum_(i=j..j+m-1) d_i; next collects the d_i that enter it, which make up the
// next block's first window.
struct Lane {
    std::size_t base = 0;   // first j of the current block
    double* leaving = nullptr;   // [t], t = 1 .. m-1: d_(base+t-1), leaving at step t
    double window = 0;
    double next = 0;
    double sum = 0;         // of the squared windows so far
};

// sum over j = 0 .. n - 3m of (sum_(i=j..j+m-1) d_i)^2 with d_i = x_(i+2m) - 2 x_(i+m) + x_i.
// Each window slides by one along its block of m terms and is summed afresh at every
// block start, so rounding never builds up over more than m steps. The blocks are cut
// into four runs worked side by side: four independent chains of additions instead of
// one. False (total untouched) when cancelled() turned true.
template <class Cancel>
bool SumSquaredWindows(const double* x, std::size_t n, std::size_t m, const Cancel& cancelled, double& total)
{
    const std::size_t terms = n - 3 * m + 1;
    const std::size_t twoM = 2 * m;
    auto d = [x, m, twoM](std::size_t i) { return x[i + twoM] - 2 * x[i + m] + x[i]; };
    auto fresh = [&](Lane& l) {
        double w = 0;
        for (std::size_t i = l.base; i < l.base + m; ++i) {
            const double di = d(i);
            l.leaving[i - l.base + 1] = di;
            w += di;
        }
        l.window = w;
    };
    // Step t of the block: the window moves to j = base + t. What enters it now leaves
    // it at step t of the next block.
    auto slide = [&](Lane& l, std::size_t t) {
        const double in = d(l.base + t + m - 1);
        l.window += in - l.leaving[t];
        l.leaving[t] = in;
        l.next += in;
        l.sum += l.window * l.window;
    };
    // From a block's end to the next block, which must exist.
    auto advance = [&](Lane& l) {
        l.window = l.next + d(l.base + twoM - 1);
        l.next = 0;
        l.base += m;
    };
    std::size_t sinceCheck = kStopEvery;
    auto stopNow = [&](std::size_t steps) {
        sinceCheck += steps;
        if (sinceCheck < kStopEvery)
            return false;
        sinceCheck = 0;
        return bool(cancelled());
    };

    const std::size_t runBlocks = terms / m / 4;   // whole blocks per run side by side
    std::vector<double> leaving(4 * (m + 1));   // [m] only takes the last d of a fresh sum
    Lane a, b, c, e;
    a.leaving = leaving.data();
    b.leaving = a.leaving + (m + 1);
    c.leaving = b.leaving + (m + 1);
    e.leaving = c.leaving + (m + 1);
    a.base = 0;
    b.base = runBlocks * m;
    c.base = 2 * runBlocks * m;
    e.base = 3 * runBlocks * m;
    if (runBlocks > 0) {
        fresh(a);
        fresh(b);
        fresh(c);
    }
    fresh(e);
    for (std::size_t k = 0; k < runBlocks; ++k) {
        if (stopNow(4 * m))
            return false;
        a.sum += a.window * a.window;
        b.sum += b.window * b.window;
        c.sum += c.window * c.window;
        e.sum += e.window * e.window;
        for (std::size_t t = 1; t < m; ++t) {
            slide(a, t);
            slide(b, t);
            slide(c, t);
            slide(e, t);
        }
        advance(a);   // the first three runs end where the next one began
        advance(b);
        advance(c);
        if (e.base + m < terms)
            advance(e);
        else
            e.base += m;
    }
    // The last run goes on alone over the blocks left, the last one perhaps cut short.
    while (e.base < terms) {
        if (stopNow(m))
            return false;
        e.sum += e.window * e.window;
        const std::size_t steps = std::min(m, terms - e.base);
        for (std::size_t t = 1; t < steps; ++t)
            slide(e, t);
        if (e.base + m >= terms)
            break;
        advance(e);
    }
    total = ((a.sum + b.sum) + c.sum) + e.sum;
    return true;
}

// Worker threads that are told to stop and joined however the caller leaves.
class Crew {
public:
    explicit Crew(std::atomic<bool>& cancel) : cancel_(cancel) {}
    ~Crew()
    {
        cancel_ = true;
        for (std::thread& t : threads_)
            t.join();
    }
    template <class F>
    void Start(unsigned count, const F& work)
    {
        try {
            for (unsigned i = 0; i < count; ++i)
                threads_.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads than asked for; those running share the work.
        }
    }
    bool Empty() const { return threads_.empty(); }

private:
    std::atomic<bool>& cancel_;
    std::vector<std::thread> threads_;
};

} // namespace

StabilityEstimator::StabilityEstimator(std::vector<GroupPoint> points) : points_(std::move(points))
{
    PreparePhase();
}

double StabilityEstimator::Tau0() const
{
    const std::size_t g = Groups();
    if (g < 2)
        return 0;
    return (points_[g - 1].t - points_[0].t) / double(g - 1);
}

std::size_t StabilityEstimator::MadevMaxM() const
{
    return std::size_t(std::floor(std::sqrt(double(Groups()) / 2.0)));
}

StabilityEstimator::Result StabilityEstimator::Adev(std::size_t m) const
{
    Result r;
    const std::size_t g = Groups();
    if (m == 0 || g <= m)
        return r;
    double previous = 0, sumSquares = 0, sumRates = 0;
    std::size_t count = 0;
    for (std::size_t k = 0; k + m < g; k += m) {
        const double rate = (points_[k + m].c - points_[k].c) / (points_[k + m].t - points_[k].t);
        if (count > 0)
            sumSquares += (rate - previous) * (rate - previous);
        sumRates += rate;
        previous = rate;
        ++count;
    }
    if (count < 2)
        return r;
    r.sigma = std::sqrt(sumSquares / (2.0 * double(count - 1)));
    r.meanRate = sumRates / double(count);
    r.valid = true;
    return r;
}

void StabilityEstimator::PreparePhase()
{
    if (Groups() < 2)
        return;
    const std::size_t g = Groups();
    std::vector<double> rates(g - 1);
    double sum = 0;
    for (std::size_t k = 0; k + 1 < g; ++k) {
        rates[k] = (points_[k + 1].c - points_[k].c) / (points_[k + 1].t - points_[k].t);
        sum += rates[k];
    }
    meanRate_ = sum / double(g - 1);
    // The mean is taken out before summing so that the phase stays small and the
    // second differences keep their digits.
    phase_.assign(g, 0.0);
    for (std::size_t k = 0; k + 1 < g; ++k)
        phase_[k + 1] = phase_[k] + (rates[k] - meanRate_);
}

template <class Cancel>
StabilityEstimator::Result StabilityEstimator::MadevUntil(std::size_t m, const Cancel& cancelled) const
{
    Result r;
    const std::size_t n = phase_.size();
    if (m == 0 || n < 3 * m + 1)
        return r;
    double sumSquares = 0;
    if (!SumSquaredWindows(phase_.data(), n, m, cancelled, sumSquares))
        return r;
    const std::size_t terms = n - 3 * m + 1;
    const double m2 = double(m) * double(m);
    r.sigma = std::sqrt(sumSquares / (2.0 * m2 * m2 * double(terms)));
    r.meanRate = meanRate_;
    r.valid = true;
    return r;
}

StabilityEstimator::Result StabilityEstimator::Madev(std::size_t m, const StopTest& stop) const
{
    return MadevUntil(m, [&stop] { return ShouldStop(stop); });
}

bool StabilityEstimator::Deviations(bool modified, std::size_t maxM, std::vector<Result>& results,
                                    const StopTest& stop, const Progress& progress, unsigned threads) const
{
    results.assign(maxM, Result());
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    if (maxM < threads)
        threads = unsigned(maxM);

    std::atomic<bool> cancel{false};
    auto compute = [&](std::size_t m, const auto& cancelled) {
        return modified ? MadevUntil(m, cancelled) : Adev(m);
    };

    // The workers take the next few m values at a time, as many as make about one
    // MADEV pass (ADEV(m) costs G / m), and hand in their results with the next claim.
    auto batchSize = [&](std::size_t m) { return modified ? 1 : std::max<std::size_t>(1, m / 64); };
    std::mutex mutex;
    std::condition_variable finishedSome;
    std::size_t finished = 0;
    std::size_t nextM = 1;
    Crew crew(cancel);
    if (threads > 1)
        crew.Start(threads, [&] {
            const auto cancelled = [&cancel] { return cancel.load(std::memory_order_relaxed); };
            std::vector<Result> batch;
            std::size_t first = 0;
            for (;;) {
                {
                    std::lock_guard lock(mutex);
                    if (!batch.empty())
                        std::copy(batch.begin(), batch.end(), results.begin() + std::ptrdiff_t(first - 1));
                    finished += batch.size();
                    first = nextM;
                    const std::size_t count =
                        first > maxM || cancelled() ? 0 : std::min(batchSize(first), maxM - first + 1);
                    nextM += count;
                    batch.resize(count);
                }
                finishedSome.notify_one();
                if (batch.empty())
                    return;
                for (std::size_t i = 0; i < batch.size(); ++i)
                    batch[i] = compute(first + i, cancelled);
            }
        });

    if (crew.Empty()) {
        bool stopped = false;
        const auto cancelled = [&] { return stopped = ShouldStop(stop); };
        for (std::size_t m = 1; m <= maxM; ++m) {
            if (cancelled())
                return false;
            results[m - 1] = compute(m, cancelled);
            if (stopped)
                return false;
            if (progress)
                progress(m);
        }
        return true;
    }

    std::size_t reported = 0;
    while (reported < maxM) {
        if (ShouldStop(stop))
            return false;   // the crew stops and joins on the way out
        std::size_t done;
        {
            std::unique_lock lock(mutex);
            finishedSome.wait_for(lock, kStopPoll, [&] { return finished != reported; });
            done = finished;
        }
        if (done != reported) {
            reported = done;
            if (progress)
                progress(done);
        }
    }
    return true;
}
