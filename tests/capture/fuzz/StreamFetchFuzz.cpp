// libFuzzer target: a stream of replies to ":FETC:ARR? MAX" through StreamFetches and one
// of the decoders the streaming captures use. The loop ends when the replies run out, hands
// each reply NUL-ended within the buffer and returns exactly what the decoder delivered.

#include "capture/BlockDecoders.h"
#include "capture/FakeInstrument.h"
#include "capture/Rt20FreeRunningProcedure.h"
#include "capture/StreamingFetch.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<std::size_t> Decode(int decoder, const unsigned char* reply, std::size_t length,
                                  std::vector<SampleRecord>& records)
{
    switch (decoder) {
    case 0: return DecodeTimestampBlock(reply, length, records);
    case 1: return DecodeValuePairBlock(reply, length, records);
    default:
        return Rt20FreeRunningProcedure::ParseRecords(reply, length, FreeRunningProcedure::kChunkSamples, records);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int decoder = input.ConsumeIntegralInRange(0, 2);
    const std::uint64_t wanted = input.ConsumeIntegralInRange<std::uint64_t>(0, 4000);
    const int bufferSize = input.ConsumeIntegralInRange(1, 4096);
    std::deque<std::string> replies;
    while (input.remaining_bytes() > 0 && replies.size() < 64)
        replies.push_back(input.ConsumeRandomLengthString(8192));

    FakeInstrument io;
    CurrentInterfaceScope scope(&io);
    io.SetServiceRequest(true);
    io.SetResponder([&](const std::string& last) {
        std::string reply;
        if (last == ":FETC:ARR? MAX" && !replies.empty()) {
            reply = std::move(replies.front());
            replies.pop_front();
        }
        return reply;
    });
    std::vector<SampleRecord> records;
    std::uint64_t delivered = 0;
    std::atomic<bool> abort{false};
    std::vector<char> buffer;
    const std::uint64_t got = StreamFetches(
        wanted, abort, buffer, bufferSize, [&](const unsigned char* reply, std::size_t length) {
            if (length >= static_cast<std::size_t>(bufferSize) || reply[length] != '\0')
                __builtin_trap();
            const std::optional<std::size_t> k = Decode(decoder, reply, length, records);
            if (k && *k * 16 > length)
                __builtin_trap();
            delivered += k.value_or(0);
            return k;
        }).delivered;
    if (got != delivered || buffer.size() != static_cast<std::size_t>(bufferSize))
        __builtin_trap();
    return 0;
}
