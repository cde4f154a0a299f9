#include "plotcore/PageMemory.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace plotcore {

#if defined(__linux__)

namespace {

// Free huge pages of the system: the free blocks of order 9 and more in every zone
// (/proc/buddyinfo; a line holds the counts of orders 0, 1, ... after "zone NAME").
std::size_t FreeHugePages()
{
    std::ifstream in("/proc/buddyinfo");
    std::size_t pages = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        while (words >> word && word != "zone") {
        }
        words >> word;   // the zone's name
        std::size_t count = 0;
        for (unsigned order = 0; order < 64 && words >> count; ++order)
            if (order >= 9)
                pages += count << (order - 9);
    }
    return pages;
}

} // namespace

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
    // Huge pages only while the system has them free: one that must first be made by
    // compaction or reclaim costs more than the small pages it replaces. A hint: the
    // block works either way.
    if (FreeHugePages() >= bytes / kHugePage)
        madvise(block, bytes, MADV_HUGEPAGE);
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
