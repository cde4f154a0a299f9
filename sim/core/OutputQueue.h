#pragma once
// The instrument's output queue: complete response messages, each read in one or more
// pieces; the last piece of a message carries the end indicator.

#include <cstddef>
#include <deque>
#include <string>

namespace sim {

class OutputQueue {
public:
    // samples: the finite measured samples the message carries.
    void Push(std::string message, size_t samples = 0);
    bool Empty() const { return messages_.empty(); }
    // Copies at most max bytes of the front message; end is true when they finish it.
    // samples (may be null) gets the samples of the message finished, else 0.
    size_t Read(char* buffer, size_t max, bool& end, size_t* samples = nullptr);
    void Clear();

private:
    struct Message {
        std::string text;
        size_t samples = 0;
    };
    std::deque<Message> messages_;
    size_t offset_ = 0; // bytes of the front message already read
};

} // namespace sim
