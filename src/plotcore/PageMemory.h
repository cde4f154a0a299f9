#pragma once
// Large blocks of memory straight from the system, for series storage.
//
// A block of at least kHugePage bytes is aligned to that size and asked for as huge
// pages while the system has enough of them free: the first touch of a 2 MiB page
// costs about as much as that of one 4 KiB page, so filling a fresh series is bound by
// copying, not by page faults. Blocks start zeroed. Smaller blocks come from the heap.

#include <cstddef>

#include "plotcore/PlotcoreExport.h"

namespace plotcore {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Null when memory ran out.
PLOTCORE_EXPORT void* AllocatePages(std::size_t bytes);
// bytes as given to AllocatePages.
PLOTCORE_EXPORT void FreePages(void* block, std::size_t bytes);

} // namespace plotcore
