#include "capture/BlockDecoders.h"

#include "capture/ReplyCursor.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kRecord = 16;

// Each 16-byte record of the block as the sample take reads from it; a partial record
// at the end is left.
template <class Take>
std::optional<std::size_t> DecodeRecords(const unsigned char* reply, std::size_t length,
                                         std::vector<SampleRecord>& records, Take take)
{
    ReplyCursor cursor(reply, length);
    std::optional<ReplyCursor> block = cursor.TakeBlock();
    if (!block) {
        records.clear();
        return std::nullopt;
    }
    const std::size_t count = block->Remaining() / kRecord;
    records.resize(count);
    SampleRecord* out = records.data();
    block->TakeRecords<kRecord>(count, [&out, &take](ReplyCursor& record) { *out++ = take(record); });
    return count;
}

} // namespace

std::optional<std::size_t> DecodeTimestampBlock(const unsigned char* reply, std::size_t length,
                                                std::vector<SampleRecord>& records)
{
    return DecodeRecords(reply, length, records, [](ReplyCursor& block) {
        const double value = *block.TakeDouble();
        const std::int64_t stamp = *block.TakeInt64();
        return SampleRecord{static_cast<double>(stamp) * 1e-12, value};
    });
}

std::optional<std::size_t> DecodeValuePairBlock(const unsigned char* reply, std::size_t length,
                                                std::vector<SampleRecord>& records)
{
    return DecodeRecords(reply, length, records, [](ReplyCursor& block) {
        const double first = *block.TakeDouble();
        const double second = *block.TakeDouble();
        return SampleRecord{first, second};
    });
}

double DecodeHash18Value(const unsigned char* reply, std::size_t length)
{
    return ReplyCursor(reply, length).TakeHash18().value_or(std::numeric_limits<double>::quiet_NaN());
}
