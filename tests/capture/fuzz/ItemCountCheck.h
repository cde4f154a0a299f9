#pragma once
// The property of the decoders of "#18" items: items of `item` bytes back to back, the
// last one only `last` bytes long (its separator may be the terminator, which is not part
// of the reply), at most `most` of them. A decoder never reports more items than fit.

#include "capture/FreeRunningProcedure.h"

#include <cstddef>
#include <vector>

inline void CheckItemCount(std::size_t count, std::size_t size, std::size_t item, std::size_t last,
                           std::size_t most)
{
    if (count > most || (count > 0 && (count - 1) * item + last > size))
        __builtin_trap();
}

// A free-running procedure's ParseBlock on the bytes: as many records as it reports,
// no more than fit.
template <class Procedure>
void CheckParseBlock(const unsigned char* data, std::size_t size, std::size_t item, std::size_t last)
{
    Procedure procedure;
    std::vector<SampleRecord> records(3);   // left from an earlier chunk
    const std::size_t count = procedure.ParseBlock(0, data, size, records);
    if (count != records.size())
        __builtin_trap();
    CheckItemCount(count, size, item, last, FreeRunningProcedure::kChunkSamples);
}
