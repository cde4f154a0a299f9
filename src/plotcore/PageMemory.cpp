#include "plotcore/PageMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace plotcore {

#if defined(__linux__)

void* AllocatePages(std::size_t bytes)
{
    if (bytes < kHugePage)
        return std::calloc(1, bytes);
    // Map one huge page more than asked and trim both ends to the alignment.
    const std::size_t mapped = bytes + kHugePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = start + mapped, used = (aligned + bytes + page - 1) & ~(page - 1);
    if (end > used)
        munmap(reinterpret_cast<void*>(used), end - used);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, bytes, MADV_HUGEPAGE);   // a hint: without it the block still works
    return block;
}

void FreePages(void* block, std::size_t bytes)
{
    if (!block)
        return;
    if (bytes < kHugePage)
        std::free(block);
    else
        munmap(block, bytes);
}

#else

void* AllocatePages(std::size_t bytes)
{
    return std::calloc(1, bytes);
}

void FreePages(void* block, std::size_t)
{
    std::free(block);
}

#endif

} // namespace plotcore
