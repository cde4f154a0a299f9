#include "sim/core/OutputQueue.h"

#include <algorithm>
#include <cstring>

namespace sim {

void OutputQueue::Push(std::string message, size_t samples)
{
    messages_.push_back(Message{std::move(message), samples});
}

size_t OutputQueue::Read(char* buffer, size_t max, bool& end, size_t* samples)
{
    end = false;
    if (samples != nullptr)
        *samples = 0;
    if (messages_.empty())
        return 0;
    const std::string& front = messages_.front().text;
    size_t n = std::min(max, front.size() - offset_);
    if (n > 0)
        std::memcpy(buffer, front.data() + offset_, n);
    offset_ += n;
    if (offset_ >= front.size()) {
        if (samples != nullptr)
            *samples = messages_.front().samples;
        messages_.pop_front();
        offset_ = 0;
        end = true;
    }
    return n;
}

void OutputQueue::Clear()
{
    messages_.clear();
    offset_ = 0;
}

} // namespace sim
