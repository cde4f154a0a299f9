#pragma once
// Append-only array in segments that never move.
//
// Segment s holds kBase << s elements, so 40 segment pointers address more than any
// machine holds, and growing never copies or frees what is already stored. One thread
// writes (Set at the next index, in order; or several threads distinct elements of a
// Reserved range); any thread may read an index below a count that the writer
// published afterwards with release order (the owner does that).
// Clear frees everything; the owner guarantees that nobody reads meanwhile. Large
// segments are huge-page blocks (PageMemory.h).

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "plotcore/PageMemory.h"

namespace plotcore {

template <class T, unsigned BaseBits = 12>
class SegmentedArray {
public:
    static constexpr std::size_t kBase = std::size_t(1) << BaseBits;
    static constexpr unsigned kSegments = 40;
    static_assert(std::is_trivially_destructible_v<T>, "segments are freed without destructors");

    SegmentedArray() = default;
    ~SegmentedArray() { Clear(); }
    SegmentedArray(const SegmentedArray&) = delete;
    SegmentedArray& operator=(const SegmentedArray&) = delete;

    static constexpr std::size_t Capacity() { return kBase * ((std::size_t(1) << kSegments) - 1); }

    // Writer only. False when i lies beyond the capacity or memory ran out.
    bool Set(std::size_t i, const T& value)
    {
        const Place p = Locate(i);
        T* seg = Segment(p.segment);
        if (!seg)
            return false;
        seg[p.offset] = value;
        return true;
    }

    // Writer only: elements i .. i + n - 1 = value(0) .. value(n - 1), a segment at a
    // time. False (some written, none to be published) when storage ran out.
    template <class Value>
    bool SetRun(std::size_t i, std::size_t n, const Value& value)
    {
        std::size_t done = 0;
        while (done < n) {
            const Place p = Locate(i + done);
            T* seg = Segment(p.segment);
            if (!seg)
                return false;
            const std::size_t m = std::min(n - done, (kBase << p.segment) - p.offset);
            T* to = seg + p.offset;
            for (std::size_t q = 0; q < m; ++q)
                to[q] = value(done + q);
            done += m;
        }
        return true;
    }

    // Writer only: allocates every segment that elements i .. i + n - 1 lie in. False
    // when they reach beyond the capacity or memory ran out. Afterwards other threads
    // may Set and SetRun distinct elements of that range at once (until the writer
    // goes on): no segment is allocated then.
    bool Reserve(std::size_t i, std::size_t n)
    {
        if (n == 0)
            return true;
        if (i >= Capacity() || n > Capacity() - i)
            return false;
        const unsigned last = Locate(i + n - 1).segment;
        for (unsigned s = Locate(i).segment; s <= last; ++s)
            if (!Segment(s))
                return false;
        return true;
    }

    const T& Get(std::size_t i) const
    {
        const Place p = Locate(i);
        return segments_[p.segment].load(std::memory_order_acquire)[p.offset];
    }

    // Pointer to element i and the number of elements stored contiguously from it
    // (to the end of its segment).
    const T* Span(std::size_t i, std::size_t& contiguous) const
    {
        const Place p = Locate(i);
        contiguous = (kBase << p.segment) - p.offset;
        return segments_[p.segment].load(std::memory_order_acquire) + p.offset;
    }

    void Clear()
    {
        for (unsigned s = 0; s < kSegments; ++s)
            FreePages(segments_[s].exchange(nullptr, std::memory_order_acq_rel), Bytes(s));
    }

private:
    // Writer: segment s, allocated when still absent; null beyond the capacity or when
    // memory ran out.
    T* Segment(unsigned s)
    {
        if (s >= kSegments)
            return nullptr;
        T* seg = segments_[s].load(std::memory_order_relaxed);
        if (!seg) {
            seg = static_cast<T*>(AllocatePages(Bytes(s)));
            if (!seg)
                return nullptr;
            if constexpr (!std::is_trivially_default_constructible_v<T>)
                std::uninitialized_default_construct_n(seg, kBase << s);
            segments_[s].store(seg, std::memory_order_release);
        }
        return seg;
    }

    static constexpr std::size_t Bytes(unsigned s) { return (kBase << s) * sizeof(T); }

    struct Place {
        unsigned segment;
        std::size_t offset;
    };
    // Segment s starts at kBase * (2^s - 1).
    static Place Locate(std::size_t i)
    {
        const std::size_t q = (i >> BaseBits) + 1;
        const unsigned s = unsigned(std::bit_width(q)) - 1;
        return {s, i - kBase * ((std::size_t(1) << s) - 1)};
    }

    std::array<std::atomic<T*>, kSegments> segments_{};
};

} // namespace plotcore
