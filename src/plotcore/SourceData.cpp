#include "plotcore/SourceData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/ParallelTasks.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// Blocks from this many samples are stored by several threads.
constexpr std::size_t kParallelBlock = std::size_t(1) << 17;
}

SourceData::SourceData() : xMin_(kInf), xMax_(-kInf) {}

SourceData::~SourceData() = default;

bool SourceData::Init(const std::string& name, SourceData* parent)
{
    Reset();
    SetName(name);
    parent_ = parent;
    return true;
}

void SourceData::Term()
{
    Reset();
    parent_ = nullptr;
}

void SourceData::Reset()
{
    LockData();
    Empty();
    UnlockData();
}

void SourceData::ResetForRefill()
{
    LockData();
    Empty(true);
    UnlockData();
}

void SourceData::Empty(bool keepStorage)
{
    count_.store(0, std::memory_order_release);
    if (keepStorage) {
        pyramid_.Rewind();
    } else {
        x_.Clear();
        y_.Clear();
        slope_.Clear();
        pyramid_.Clear();
    }
    xMin_.store(kInf, std::memory_order_relaxed);
    xMax_.store(-kInf, std::memory_order_relaxed);
    ascending_.store(true, std::memory_order_release);
    complete_.store(false, std::memory_order_release);
    drawFrom_.store(0, std::memory_order_relaxed);
    drawTo_.store(0, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

double SourceData::yGlobalMinGet() const
{
    double lo, hi;
    yMinMax(0, GetnSamples(), lo, hi);
    return lo;
}

double SourceData::yGlobalMaxGet() const
{
    double lo, hi;
    yMinMax(0, GetnSamples(), lo, hi);
    return hi;
}

std::size_t SourceData::GetnSamples() const
{
    return count_.load(std::memory_order_acquire);
}

double SourceData::GetxAnalyzeFrom() const
{
    const std::size_t from = GetAnalyzeFrom(), to = GetAnalyzeTo();
    return from < to ? xGet(from) : kInf;
}

double SourceData::GetxAnalyzeTo() const
{
    const std::size_t from = GetAnalyzeFrom(), to = GetAnalyzeTo();
    return from < to ? xGet(to - 1) : -kInf;
}

std::size_t SourceData::DrawEnd(std::size_t n) const
{
    const std::size_t to = GetDrawTo();
    return to != 0 && to < n ? to : n;
}

std::size_t SourceData::DrawBegin(std::size_t n) const
{
    const std::size_t end = DrawEnd(n);
    std::size_t begin = std::min(GetDrawFrom(), end);
    const std::size_t last = nLastSamplesToDraw.load(std::memory_order_relaxed);
    if (last != 0 && IsReceiving() && end > last)
        begin = std::max(begin, end - last);
    return begin;
}

void SourceData::SetIntervalParams(std::size_t n)
{
    if (n == npos)
        n = GetnSamples();
    SeriesRange r;
    const std::size_t begin = DrawBegin(n), end = DrawEnd(n);
    if (begin < end) {
        if (IsAscending()) {
            r.x0 = xGet(begin);
            r.x1 = xGet(end - 1);
        } else {
            r.x0 = xGlobalMinGet();
            r.x1 = xGlobalMaxGet();
        }
        yMinMax(begin, end, r.y0, r.y1);
    }
    SetRange(r);
}

SeriesRange SourceData::GetRange() const
{
    std::lock_guard lock(textMutex_);
    return range_;
}

void SourceData::SetRange(const SeriesRange& range)
{
    std::lock_guard lock(textMutex_);
    range_ = range;
}

void SourceData::SetUnits(const std::string& yUnits)
{
    std::lock_guard lock(textMutex_);
    yUnits_ = yUnits;
}

void SourceData::InitDataTransfer(bool waveform)
{
    Reset();
    waveform_.store(waveform, std::memory_order_release);
    firstBlockPending_.store(true, std::memory_order_release);
    transferOpen_.store(true, std::memory_order_release);
}

bool SourceData::InitBlockTransfer()
{
    if (!transferOpen_.load(std::memory_order_acquire))
        return false;
    return firstBlockPending_.exchange(false, std::memory_order_acq_rel);
}

void SourceData::TermBlockTransfer() {}

bool SourceData::TermDataTransfer()
{
    if (!transferOpen_.exchange(false, std::memory_order_acq_rel))
        return false;
    firstBlockPending_.store(false, std::memory_order_release);
    complete_.store(GetnSamples() > 0, std::memory_order_release);
    drawTo_.store(GetnSamples(), std::memory_order_relaxed);
    return true;
}

bool SourceData::Add(double x, double y, bool slope)
{
    const std::size_t n = count_.load(std::memory_order_relaxed);
    if (!x_.Set(n, x) || !y_.Set(n, y) || !slope_.Set(n, slope ? 1 : 0))
        return false;
    pyramid_.Append(y, n + 1);
    const double prevMax = xMax_.load(std::memory_order_relaxed);
    if (!std::isfinite(x) || (n > 0 && x < prevMax))
        ascending_.store(false, std::memory_order_relaxed);
    if (x < xMin_.load(std::memory_order_relaxed))
        xMin_.store(x, std::memory_order_relaxed);
    if (x > prevMax)
        xMax_.store(x, std::memory_order_relaxed);
    count_.store(n + 1, std::memory_order_release);
    return true;
}

bool SourceData::AddBlock(const double* x, const double* y, std::size_t n, bool slope)
{
    const std::size_t count = count_.load(std::memory_order_relaxed);
    const unsigned threads = platform::ThreadsFor(n, kParallelBlock);
    bool steps = false;
    if (!(threads > 1 ? StoreBlockParallel(x, y, n, slope, threads, steps) : StoreBlock(x, y, n, slope, steps)))
        return false;
    double lo = xMin_.load(std::memory_order_relaxed), hi = xMax_.load(std::memory_order_relaxed);
    // The usual block ascends: then its ends are its extremes, and finite ends with no
    // step down between them mean every x is finite (a NaN fails every comparison).
    if (steps && std::isfinite(x[0]) && std::isfinite(x[n - 1]) && (count == 0 || x[0] >= hi)) {
        lo = std::min(lo, x[0]);
        hi = std::max(hi, x[n - 1]);
    } else if (n > 0) {
        ascending_.store(false, std::memory_order_relaxed);
        FoldExtremes(x, n, threads, lo, hi);
    }
    xMin_.store(lo, std::memory_order_relaxed);
    xMax_.store(hi, std::memory_order_relaxed);
    count_.store(count + n, std::memory_order_release);
    return true;
}

bool SourceData::StoreBlock(const double* x, const double* y, std::size_t n, bool slope, bool& steps)
{
    const std::size_t count = count_.load(std::memory_order_relaxed);
    const unsigned char mark = slope ? 1 : 0;
    if (!x_.SetRun(count, n, [x](std::size_t i) { return x[i]; }) ||
        !y_.SetRun(count, n, [y](std::size_t i) { return y[i]; }) ||
        !slope_.SetRun(count, n, [mark](std::size_t) { return mark; }))
        return false;
    pyramid_.AppendBlock(y, n, count);
    steps = n > 0;
    for (std::size_t i = 1; i < n; ++i)
        steps &= x[i] >= x[i - 1];
    return true;
}

bool SourceData::StoreBlockParallel(const double* x, const double* y, std::size_t n, bool slope,
                                    unsigned threads, bool& steps)
{
    // The threads copy, check and fold pieces of whole pyramid chunks (the block's two
    // ends may be parts of chunks), a chunk at a time; all storage is allocated first.
    constexpr std::size_t kChunk = plotcore::MinMaxPyramid::kChunk;
    const std::size_t count = count_.load(std::memory_order_relaxed), end = count + n;
    if (!x_.Reserve(count, n) || !y_.Reserve(count, n) || !slope_.Reserve(count, n) ||
        !pyramid_.Reserve(count, end))
        return false;
    const std::size_t base = count - count % kChunk;
    const std::size_t pieceChunks = std::max<std::size_t>(1, (end - base) / kChunk / (std::size_t(threads) * 4));
    const std::size_t piece = pieceChunks * kChunk;
    const std::size_t pieces = (end - base + piece - 1) / piece;
    const std::size_t firstChunk = base == count ? count : base + kChunk;
    const std::size_t lastChunk = end - end % kChunk;
    const unsigned char mark = slope ? 1 : 0;
    std::vector<unsigned char> pieceSteps(pieces, 1);
    platform::RunTasks(pieces, threads, [&](std::size_t p) {
        const std::size_t to = std::min(end, base + (p + 1) * piece);
        bool up = true;
        for (std::size_t at = std::max(count, base + p * piece); at < to;) {
            const std::size_t next = std::min(to, at - at % kChunk + kChunk);
            const std::size_t m = next - at, i = at - count;
            const double* xs = x + i;
            const double* ys = y + i;
            x_.SetRun(at, m, [xs](std::size_t q) { return xs[q]; });
            y_.SetRun(at, m, [ys](std::size_t q) { return ys[q]; });
            slope_.SetRun(at, m, [mark](std::size_t) { return mark; });
            for (std::size_t q = i == 0 ? 1 : i; q < i + m; ++q)
                up &= x[q] >= x[q - 1];
            if (m == kChunk)
                pyramid_.StoreChunk(ys, at);
            at = next;
        }
        pieceSteps[p] = up;
    });
    pyramid_.AppendBlock(y, firstChunk - count, count);
    pyramid_.Carry(firstChunk, lastChunk);
    pyramid_.AppendBlock(y + (lastChunk - count), end - lastChunk, lastChunk);
    steps = std::all_of(pieceSteps.begin(), pieceSteps.end(), [](unsigned char u) { return u != 0; });
    return true;
}

void SourceData::FoldExtremes(const double* x, std::size_t n, unsigned threads, double& lo, double& hi)
{
    // Each piece from +inf / -inf, then the pieces in order: the same bounds as one
    // fold over all x (a NaN never taken in, the first of equal values kept).
    std::array<plotcore::MinMax, 32> part;
    const std::size_t pieces = std::min({n, std::size_t(threads) * 4, part.size()});
    platform::RunTasks(pieces, threads, [&](std::size_t p) {
        plotcore::MinMax& m = part[p];
        for (std::size_t i = n * p / pieces, to = n * (p + 1) / pieces; i < to; ++i)
            m.Include(x[i]);
    });
    for (std::size_t p = 0; p < pieces; ++p) {
        const plotcore::MinMax& m = part[p];
        if (m.min < lo)
            lo = m.min;
        if (m.max > hi)
            hi = m.max;
    }
}

void SourceData::AdjustSizeTo(std::size_t n)
{
    const std::size_t count = GetnSamples();
    if (n < count) {
        // Drop the tail: the pyramid and the x extremes are rebuilt over what stays.
        LockData();
        count_.store(n, std::memory_order_release);
        pyramid_.Clear();
        xMin_.store(kInf, std::memory_order_relaxed);
        xMax_.store(-kInf, std::memory_order_relaxed);
        bool ascending = true;
        double lo = kInf, hi = -kInf;
        for (std::size_t i = 0; i < n; ++i) {
            const double x = x_.Get(i);
            if (!std::isfinite(x) || (i > 0 && x < hi))
                ascending = false;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            pyramid_.Append(y_.Get(i), i + 1);
        }
        xMin_.store(lo, std::memory_order_relaxed);
        xMax_.store(hi, std::memory_order_relaxed);
        ascending_.store(ascending, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_acq_rel);
        UnlockData();
    }
    drawFrom_.store(0, std::memory_order_relaxed);
    drawTo_.store(std::min(n, count), std::memory_order_relaxed);
}

void SourceData::SetName(const std::string& name)
{
    std::lock_guard lock(textMutex_);
    name_ = name;
}

std::string SourceData::GetName() const
{
    std::lock_guard lock(textMutex_);
    return name_;
}

void SourceData::SetxUnits(const std::string& units)
{
    std::lock_guard lock(textMutex_);
    xUnits_ = units;
}

std::string SourceData::GetxUnits() const
{
    std::lock_guard lock(textMutex_);
    return xUnits_;
}

std::string SourceData::GetyUnits() const
{
    std::lock_guard lock(textMutex_);
    return yUnits_;
}

void SourceData::yMinMax(std::size_t from, std::size_t to, double& lo, double& hi) const
{
    const plotcore::MinMax m = pyramid_.Query(y_, from, to);
    lo = m.min;
    hi = m.max;
}

std::size_t SourceData::xLowerBound(double x, std::size_t n) const
{
    std::size_t lo = 0, hi = n;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (x_.Get(mid) < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

double SourceData::ColumnEdge(double x0, double x1, std::size_t columns, std::size_t c)
{
    if (c >= columns)
        return x1;
    const double e = x0 + (x1 - x0) * (double(c) / double(columns));
    return std::min(e, x1);
}

bool SourceData::GetColumns(double x0, double x1, std::size_t columns, std::size_t n,
                            ColumnExtent* out) const
{
    return GetColumns(x0, x1, columns, 0, n, out);
}

bool SourceData::GetColumns(double x0, double x1, std::size_t columns, std::size_t from,
                            std::size_t n, ColumnExtent* out) const
{
    if (!IsAscending())
        return false;
    std::size_t begin = std::max(from, xLowerBound(ColumnEdge(x0, x1, columns, 0), n));
    for (std::size_t c = 0; c < columns; ++c) {
        const double right = ColumnEdge(x0, x1, columns, c + 1);
        // Lower bound of the right edge, searched from where this column starts.
        std::size_t lo = begin, hi = n;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (x_.Get(mid) < right)
                lo = mid + 1;
            else
                hi = mid;
        }
        ColumnExtent& e = out[c];
        e = ColumnExtent();
        e.first = begin;
        e.count = lo - begin;
        if (e.count > 0) {
            e.yFirst = y_.Get(begin);
            e.yLast = y_.Get(lo - 1);
            const plotcore::MinMax m = pyramid_.Query(y_, begin, lo);
            e.yMin = m.min;
            e.yMax = m.max;
        }
        begin = lo;
    }
    return true;
}

std::size_t SourceData::PixelLowerBound(const AxisData& axis, double pixel, std::size_t lo, std::size_t hi,
                                        std::size_t guess) const
{
    // The answer lies in [lo, hi]; gallop from the guess, then bisect.
    auto before = [&](std::size_t i) { return axis.GetPos(x_.Get(i)) < pixel; };
    guess = std::clamp(guess, lo, hi);
    if (guess < hi && before(guess)) {
        lo = guess + 1;
        for (std::size_t step = 1; lo < hi; step *= 2) {
            const std::size_t probe = std::min(hi - 1, lo + step - 1);
            if (!before(probe)) {
                hi = probe;
                break;
            }
            lo = probe + 1;
        }
    } else {
        hi = guess;
        for (std::size_t step = 1; lo < hi; step *= 2) {
            const std::size_t probe = hi - std::min(step, hi - lo);
            if (before(probe)) {
                lo = probe + 1;
                break;
            }
            hi = probe;
        }
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (before(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool SourceData::GetPixelColumns(const AxisData& axis, double left, std::size_t columns, std::size_t from,
                                 std::size_t to, ColumnExtent* out) const
{
    if (!IsAscending())
        return false;
    std::size_t begin = PixelLowerBound(axis, left, from, to, from);
    std::size_t step = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        const std::size_t end = PixelLowerBound(axis, left + double(c + 1), begin, to, begin + step);
        ColumnExtent& e = out[c];
        e = ColumnExtent();
        e.first = begin;
        e.count = end - begin;
        if (e.count > 0) {
            e.yFirst = y_.Get(begin);
            e.yLast = y_.Get(end - 1);
            const plotcore::MinMax m = pyramid_.Query(y_, begin, end);
            e.yMin = m.min;
            e.yMax = m.max;
            step = e.count;
        }
        begin = end;
    }
    return true;
}
