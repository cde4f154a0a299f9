#include "analysis/PageArray.h"

#include <limits>

#include "plotcore/PageMemory.h"

bool PageArray::Resize(std::size_t n)
{
    if (n > capacity_) {
        Free();
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(double))
            return false;
        data_ = static_cast<double*>(plotcore::AllocatePages(n * sizeof(double)));
        if (!data_)
            return false;
        capacity_ = n;
    }
    size_ = n;
    return true;
}

void PageArray::Free()
{
    plotcore::FreePages(data_, capacity_ * sizeof(double));
    data_ = nullptr;
    size_ = capacity_ = 0;
}
