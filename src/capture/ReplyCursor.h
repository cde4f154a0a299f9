#pragma once
// A read position in a counter reply of known length. Every take checks the bytes left
// first: one that does not fit (or does not match) takes nothing, leaves the position
// where it was and gives nothing. Nothing is ever read past the end.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

class ReplyCursor {
public:
    // The bytes [data, data + length); a null data holds nothing.
    ReplyCursor(const unsigned char* data, std::size_t length)
        : position_(data), remaining_(data != nullptr ? length : 0)
    {
    }

    const unsigned char* Position() const { return position_; }
    std::size_t Remaining() const { return remaining_; }

    // True when the bytes at the position are text (nothing is taken).
    bool StartsWith(std::string_view text) const
    {
        return text.size() <= remaining_ && (text.empty() || std::memcmp(position_, text.data(), text.size()) == 0);
    }

    // The bytes of text, when they come next.
    bool TakeText(std::string_view text)
    {
        if (!StartsWith(text))
            return false;
        Advance(text.size());
        return true;
    }

    // One byte of any value between two items.
    bool TakeSeparator()
    {
        if (remaining_ < 1)
            return false;
        Advance(1);
        return true;
    }

    // Big-endian numbers of 4 or 8 bytes.
    std::optional<std::uint32_t> TakeUint32() { return Take<std::uint32_t>(); }
    std::optional<std::int64_t> TakeInt64() { return Take<std::int64_t>(); }
    std::optional<double> TakeDouble() { return Take<double>(); }

    // count records of Size bytes each, or nothing when fewer are left: read(record)
    // for each, with a cursor over that record's bytes alone. The number taken.
    template <std::size_t Size, class Read>
    std::size_t TakeRecords(std::size_t count, Read read)
    {
        if (count > remaining_ / Size)
            return 0;
        for (std::size_t i = 0; i < count; ++i) {
            ReplyCursor record(position_ + i * Size, Size, Inside{});
            read(record);
        }
        Advance(count * Size);
        return count;
    }

    // "#18" and the big-endian double after it.
    std::optional<double> TakeHash18();

    // A definite-length block: "#", a digit d from 1 to 9, d decimal digits giving the
    // byte count, the bytes. The cursor over those bytes; nothing when the header is
    // malformed or the count exceeds the bytes left.
    std::optional<ReplyCursor> TakeBlock();

private:
    // Bytes inside this cursor's own (so never null).
    struct Inside {};
    ReplyCursor(const unsigned char* data, std::size_t length, Inside) : position_(data), remaining_(length) {}

    void Advance(std::size_t n)
    {
        position_ += n;
        remaining_ -= n;
    }

    template <class T>
    std::optional<T> Take()
    {
        if (remaining_ < sizeof(T))
            return std::nullopt;
        T value = Load<T>(position_);
        Advance(sizeof(T));
        return value;
    }

    template <class T>
    static T Load(const unsigned char* p)
    {
        static_assert(sizeof(T) == 4 || sizeof(T) == 8);
        using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        Bits bits;
        std::memcpy(&bits, p, sizeof bits);
        if constexpr (std::endian::native == std::endian::little) {
            if constexpr (sizeof(T) == 4)
                bits = __builtin_bswap32(bits);
            else
                bits = __builtin_bswap64(bits);
        }
        return std::bit_cast<T>(bits);
    }

    const unsigned char* position_;
    std::size_t remaining_;
};
