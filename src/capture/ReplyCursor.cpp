#include "capture/ReplyCursor.h"

std::optional<double> ReplyCursor::TakeHash18()
{
    if (remaining_ < 3 + sizeof(double) || !StartsWith("#18"))
        return std::nullopt;
    Advance(3);
    return TakeDouble();
}

std::optional<ReplyCursor> ReplyCursor::TakeBlock()
{
    if (remaining_ < 2 || position_[0] != '#' || position_[1] < '1' || position_[1] > '9')
        return std::nullopt;
    const std::size_t digits = position_[1] - '0';
    const std::size_t header = 2 + digits;
    if (remaining_ < header)
        return std::nullopt;
    std::size_t length = 0;
    for (std::size_t i = 2; i < header; ++i) {
        const unsigned char c = position_[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        length = length * 10 + (c - '0');
    }
    if (length > remaining_ - header)
        return std::nullopt;
    const ReplyCursor block(position_ + header, length, Inside{});
    Advance(header + length);
    return block;
}
