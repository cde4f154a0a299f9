#include "capture/CaptureIo.h"

#include "capture/ReplyCursor.h"
#include "instrument/InstrumentInterface.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

bool AwaitServiceRequest(unsigned timeoutMs, const std::atomic<bool>& abortFlag)
{
    constexpr std::int64_t kPollPeriodMs = 100;
    const std::int64_t start = platform::TickMs();
    for (;;) {
        if (abortFlag.load())
            return false;
        InstrumentInterface* io = CurrentInterface;
        if (io == nullptr || io->HasFailed())
            return false;
        const std::int64_t limit = timeoutMs == kInterfaceTimeout ? std::max<std::int64_t>(io->Timeout(), kPollPeriodMs)
                                                                  : static_cast<std::int64_t>(timeoutMs);
        const std::int64_t polled = platform::TickMs();
        if (polled - start >= limit)
            return false;
        if (io->WaitServiceRequest())
            return !abortFlag.load();
        // The interface waited part of the period at most; the rest is slept.
        const std::int64_t waited = platform::TickMs() - polled;
        if (waited < kPollPeriodMs)
            platform::SleepMs(static_cast<int>(kPollPeriodMs - waited));
    }
}

bool AwaitOperationComplete(unsigned timeoutMs, const std::atomic<bool>& abortFlag)
{
    for (;;) {
        const bool requested = AwaitServiceRequest(timeoutMs, abortFlag);
        InstrumentInterface* io = CurrentInterface;
        if (io == nullptr)
            return requested;
        char reply[32] = {};
        int count = 0;
        io->Query("*ESR?", reply, &count, sizeof reply);
        reply[sizeof reply - 1] = '\0';
        if (requested || timeoutMs != kInterfaceTimeout || abortFlag.load() || io->HasFailed() || count <= 0)
            return requested;
        // The counter answers: the operation-complete bit, or it is still measuring.
        if (std::strtol(reply, nullptr, 10) & 1) {
            io->WaitServiceRequest();   // takes the request it raised, if one is pending
            return !abortFlag.load();
        }
    }
}

int BytesBeforeTerminator(int count, int capacity)
{
    return std::clamp(count - 1, 0, std::max(capacity - 1, 0));
}

bool ReadDataBlock(char* buffer, int maxLength, std::atomic<bool>& abortFlag, int* received)
{
    if (received != nullptr)
        *received = 0;
    if (buffer == nullptr || maxLength <= 0) {
        abortFlag = true;
        return false;
    }
    buffer[0] = '\0';
    int count = 0;
    if (InstrumentInterface* io = CurrentInterface)
        io->Read(buffer, &count, maxLength);
    // The last byte received is the terminator (now NUL).
    const int valid = BytesBeforeTerminator(count, maxLength);
    buffer[valid] = '\0';
    if (received != nullptr)
        *received = valid;
    if (valid == 0 || buffer[0] != '#') {
        abortFlag = true;
        return false;
    }
    return true;
}

void WriteFormatted(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (InstrumentInterface* io = CurrentInterface)
        io->Write(text);
}

const unsigned char* CopyBigEndian(const unsigned char* source, std::size_t n, void* destination)
{
    auto* out = static_cast<unsigned char*>(destination);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = source[n - 1 - i];
    return source + n;
}

DefiniteBlock ParseDefiniteBlock(const unsigned char* data, std::size_t size)
{
    ReplyCursor reply(data, size);
    const std::optional<ReplyCursor> payload = reply.TakeBlock();
    if (!payload)
        return {};
    return {payload->Position(), payload->Remaining(), true};
}

double BigEndianDouble(const unsigned char* p)
{
    return ReplyCursor(p, sizeof(double)).TakeDouble().value_or(0.0);
}

std::int64_t BigEndianInt64(const unsigned char* p)
{
    return ReplyCursor(p, sizeof(std::int64_t)).TakeInt64().value_or(0);
}
