#pragma once
// The fetch loop of the captures that stream while the counter measures (RT-21 free
// running, raw timestamp, totalize): "*SRE 16" once; per fetch EnableServiceRequest,
// ":FETC:ARR? MAX", the message-available request (at most the interface's time-out) and
// the reply into buffer; "*SRE 0"
// at the end. A fetch that brings records is followed by the next at once; only a fetch
// that brought nothing waits 100 ms (the interface's Pause), so data never waits in
// the counter.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Takes one reply (the bytes before its terminator) and delivers what it holds: the
// number of records delivered, or nothing when the reply is not a valid block.
using StreamHandler = std::function<std::optional<std::size_t>(const unsigned char* reply, std::size_t length)>;

struct StreamResult {
    std::uint64_t delivered = 0;
    bool badReply = false;   // a reply that is no valid block ended the fetches
};

// Fetches until `wanted` records were delivered or abortFlag is set. A reply that does
// not start with '#' or is not a valid block sets abortFlag and badReply. buffer is
// resized to bufferSize once.
StreamResult StreamFetches(std::uint64_t wanted, std::atomic<bool>& abortFlag, std::vector<char>& buffer,
                           int bufferSize, const StreamHandler& handle);
