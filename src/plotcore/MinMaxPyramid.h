#pragma once
// Level-of-detail pyramid of a series' y values.
//
// Level k (1..kLevels) holds the minimum and maximum of each complete block of 16^k
// samples; it is extended as samples arrive (amortised O(1) per sample) and only
// complete blocks are stored, so a reader never sees a block that is still growing.
// Query gives the minimum and maximum over any index range in O(16 log16 n).
// Threading as SegmentedArray: one writer, readers below the published count.

#include <cstddef>
#include <limits>

#include "plotcore/PlotcoreExport.h"
#include "plotcore/SegmentedArray.h"

namespace plotcore {

struct MinMax {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    // NaN values are never taken in.
    void Include(double v)
    {
        if (v < min) min = v;
        if (v > max) max = v;
    }
    void Include(const MinMax& o)
    {
        if (o.min < min) min = o.min;
        if (o.max > max) max = o.max;
    }
    bool Empty() const { return !(min <= max); }
};

using ValueArray = SegmentedArray<double, 14>;

class PLOTCORE_EXPORT MinMaxPyramid {
public:
    static constexpr unsigned kFanBits = 4;
    static constexpr unsigned kLevels = 9;

    // Writer: y is the sample just stored at index newCount - 1 of the series.
    void Append(double y, std::size_t newCount);
    // Writer: y[0 .. n) were just stored from index count on.
    void AppendBlock(const double* y, std::size_t n, std::size_t count);

    // A large block in parallel: the writer Reserves, threads StoreChunk its whole
    // chunks, the writer then AppendBlocks the part before the first chunk, Carries the
    // chunks and AppendBlocks the rest. The result is that of one AppendBlock.
    static constexpr unsigned kChunkLevel = 3;
    static constexpr std::size_t kChunk = std::size_t(1) << (kFanBits * kChunkLevel);
    // Writer: storage for every block that ends in (count, newCount]. False when it ran out.
    bool Reserve(std::size_t count, std::size_t newCount);
    // Any thread, after Reserve: stores the blocks of levels 1 .. kChunkLevel within the
    // chunk of samples y[0 .. kChunk) at index from (a multiple of kChunk). Threads
    // store different chunks at once.
    void StoreChunk(const double* y, std::size_t from);
    // Writer: carries the stored chunks of samples [from, to) (multiples of kChunk,
    // from the current count on) into the levels above.
    void Carry(std::size_t from, std::size_t to);
    void Clear();
    // Empties the pyramid for a refill, keeping its storage.
    void Rewind();

    // Minimum and maximum of y[from, to); to must not exceed the published count.
    // Empty for an empty range.
    MinMax Query(const ValueArray& y, std::size_t from, std::size_t to) const;

private:
    // Stores the blocks of levels from + 1 .. to that end at newCount, the growing ones
    // in part[], each carried into the next below level `to`.
    template <unsigned From, unsigned To>
    void Close(MinMax* part, std::size_t newCount);
    MinMax Entry(const ValueArray& y, unsigned level, std::size_t index) const;

    SegmentedArray<MinMax, 10> levels_[kLevels];   // levels_[k] holds level k + 1
    MinMax partial_[kLevels];                      // the growing block of each level
};

} // namespace plotcore
