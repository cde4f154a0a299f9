#include "plotcore/MinMaxPyramid.h"

namespace plotcore {

template <unsigned From, unsigned To>
void MinMaxPyramid::Close(MinMax* part, std::size_t newCount)
{
    for (unsigned k = From; k < To; ++k) {
        const unsigned shift = kFanBits * (k + 1);
        if (newCount & ((std::size_t(1) << shift) - 1))
            break;
        levels_[k].Set((newCount >> shift) - 1, part[k]);
        if (k + 1 < To)
            part[k + 1].Include(part[k]);
        part[k] = MinMax();
    }
}

namespace {

// m takes in y[0 .. 16) in order; NaN never replaces a bound, as in MinMax::Include.
inline void IncludeFan(MinMax& m, const double* y)
{
    double lo = m.min, hi = m.max;
    for (std::size_t q = 0; q < (std::size_t(1) << MinMaxPyramid::kFanBits); ++q) {
        const double v = y[q];
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    m.min = lo;
    m.max = hi;
}

} // namespace

void MinMaxPyramid::Append(double y, std::size_t newCount)
{
    partial_[0].Include(y);
    Close<0, kLevels>(partial_, newCount);
}

void MinMaxPyramid::AppendBlock(const double* y, std::size_t n, std::size_t count)
{
    constexpr std::size_t kFan = std::size_t(1) << kFanBits;
    std::size_t i = 0;
    for (; i < n && (count + i) % kFan != 0; ++i)
        Append(y[i], count + i + 1);
    for (; i + kFan <= n; i += kFan) {
        IncludeFan(partial_[0], y + i);
        Close<0, kLevels>(partial_, count + i + kFan);
    }
    for (; i < n; ++i)
        Append(y[i], count + i + 1);
}

bool MinMaxPyramid::Reserve(std::size_t count, std::size_t newCount)
{
    for (unsigned k = 0; k < kLevels; ++k) {
        const unsigned shift = kFanBits * (k + 1);
        const std::size_t lo = count >> shift, hi = newCount >> shift;
        if (!levels_[k].Reserve(lo, hi - lo))
            return false;
    }
    return true;
}

void MinMaxPyramid::StoreChunk(const double* y, std::size_t from)
{
    constexpr std::size_t kFan = std::size_t(1) << kFanBits;
    MinMax part[kChunkLevel];
    for (std::size_t i = 0; i < kChunk; i += kFan) {
        IncludeFan(part[0], y + i);
        Close<0, kChunkLevel>(part, from + i + kFan);
    }
}

void MinMaxPyramid::Carry(std::size_t from, std::size_t to)
{
    for (std::size_t c = from; c < to; c += kChunk) {
        partial_[kChunkLevel].Include(levels_[kChunkLevel - 1].Get(c / kChunk));
        Close<kChunkLevel, kLevels>(partial_, c + kChunk);
    }
}

void MinMaxPyramid::Rewind()
{
    for (MinMax& p : partial_)
        p = MinMax();
}

void MinMaxPyramid::Clear()
{
    for (unsigned k = 0; k < kLevels; ++k) {
        levels_[k].Clear();
        partial_[k] = MinMax();
    }
}

MinMax MinMaxPyramid::Entry(const ValueArray& y, unsigned level, std::size_t index) const
{
    if (level == 0) {
        MinMax m;
        m.Include(y.Get(index));
        return m;
    }
    return levels_[level - 1].Get(index);
}

MinMax MinMaxPyramid::Query(const ValueArray& y, std::size_t from, std::size_t to) const
{
    MinMax result;
    std::size_t lo = from, hi = to;
    unsigned level = 0;
    while (lo < hi) {
        const unsigned shift = kFanBits * level;
        const std::size_t nextMask = (std::size_t(1) << (shift + kFanBits)) - 1;
        const std::size_t loUp = (lo + nextMask) & ~nextMask;
        const std::size_t hiDown = hi & ~nextMask;
        if (level == kLevels || loUp >= hiDown) {
            // No whole block of the next level inside: finish on this level.
            for (std::size_t i = lo >> shift; i < (hi >> shift); ++i)
                result.Include(Entry(y, level, i));
            break;
        }
        for (std::size_t i = lo >> shift; i < (loUp >> shift); ++i)
            result.Include(Entry(y, level, i));
        for (std::size_t i = hiDown >> shift; i < (hi >> shift); ++i)
            result.Include(Entry(y, level, i));
        lo = loUp;
        hi = hiDown;
        ++level;
    }
    return result;
}

} // namespace plotcore
