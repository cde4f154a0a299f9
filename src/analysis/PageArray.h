#pragma once
// An array of doubles in one block of pages (plotcore::AllocatePages: huge pages while
// the system has them free, which the transform's strided passes need to stay clear
// of TLB misses). Resize keeps the block when it is large enough; new elements hold
// whatever the block held.

#include <cstddef>
#include <utility>

class PageArray {
public:
    PageArray() = default;
    ~PageArray() { Free(); }
    PageArray(const PageArray&) = delete;
    PageArray& operator=(const PageArray&) = delete;
    PageArray(PageArray&& o) noexcept { Take(o); }
    PageArray& operator=(PageArray&& o) noexcept
    {
        if (this != &o) {
            Free();
            Take(o);
        }
        return *this;
    }

    // False, with the array emptied, when memory ran out.
    bool Resize(std::size_t n);
    void Clear() { size_ = 0; }
    void Free();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    double* data() { return data_; }
    const double* data() const { return data_; }
    double& operator[](std::size_t i) { return data_[i]; }
    const double& operator[](std::size_t i) const { return data_[i]; }
    const double* begin() const { return data_; }
    const double* end() const { return data_ + size_; }

private:
    void Take(PageArray& o)
    {
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        capacity_ = std::exchange(o.capacity_, 0);
    }

    double* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
