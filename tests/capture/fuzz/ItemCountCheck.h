#pragma once
// The property of the decoders of "#18" items: items of `item` bytes back to back, the
// last one only `last` bytes long (its separator may be the terminator, which is not part
// of the reply), at most `most` of them. A decoder never reports more items than fit.

#include <cstddef>

inline void CheckItemCount(std::size_t count, std::size_t size, std::size_t item, std::size_t last,
                           std::size_t most)
{
    if (count > most || (count > 0 && (count - 1) * item + last > size))
        __builtin_trap();
}
