#include "instrument/ScpiSession.h"

#include "instrument/ScpiHeaders.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const ScpiSession& Session()
{
    static const ScpiSession session(CurrentInterface);
    return session;
}

int BytesBeforeTerminator(int count, int capacity)
{
    return std::clamp(count - 1, 0, std::max(capacity - 1, 0));
}

bool ScpiSession::HasFailed() const
{
    const InstrumentInterface* io = link_;
    return io == nullptr || io->HasFailed();
}

const char* ScpiSession::ErrorText() const
{
    const InstrumentInterface* io = link_;
    return io == nullptr ? "" : io->ErrorText();
}

void ScpiSession::NoteSent(std::string_view message, bool replyRead) const
{
    for (const ScpiUnitHeader& unit : SplitScpiUnits(message)) {
        if (ChangesSettings(unit))
            unsettled_ = true;
        if (unit.query && !replyRead)
            replyPending_ = true;
        if (unit.header == ":INIT" && !unit.query) {
            measuring_ = true;     // "*OPC?" would wait for the measurement
            unsettled_ = false;    // the settings before it are in its hands
        } else if (unit.header == ":ABOR") {
            measuring_ = false;
        }
    }
}

bool ScpiSession::InSettingsSend() const
{
    return sent_.InSend() && sendThread_ == std::this_thread::get_id();
}

bool ScpiSession::LeftOut(const char* command) const
{
    std::lock_guard<std::mutex> lock(sentMutex_);
    if (InSettingsSend())
        return sent_.LeaveOut(command);
    sent_.Touch(command);
    return false;
}

bool ScpiSession::LastStepLeftOut() const
{
    std::lock_guard<std::mutex> lock(sentMutex_);
    return InSettingsSend() && sent_.LastLeftOut();
}

bool ScpiSession::RecordedReply(char* buffer, int maxLength, int& length) const
{
    std::string reply;
    {
        std::lock_guard<std::mutex> lock(sentMutex_);
        if (!InSettingsSend() || !sent_.RecordedReply(reply))
            return false;
    }
    length = static_cast<int>(std::min<std::size_t>(reply.size(), static_cast<std::size_t>(maxLength - 1)));
    std::memcpy(buffer, reply.data(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return true;
}

void ScpiSession::RecordReply(const char* buffer) const
{
    std::lock_guard<std::mutex> lock(sentMutex_);
    if (InSettingsSend())
        sent_.Replied(buffer);
}

void ScpiSession::BeginSettingsSend() const
{
    std::lock_guard<std::mutex> lock(sentMutex_);
    sent_.Begin(link_);
    sendThread_ = std::this_thread::get_id();
}

void ScpiSession::EndSettingsSend(bool complete) const
{
    const bool failed = HasFailed();
    std::lock_guard<std::mutex> lock(sentMutex_);
    if (InSettingsSend())
        sent_.End(complete && !failed);
}

void ScpiSession::ForgetSettings() const
{
    std::lock_guard<std::mutex> lock(sentMutex_);
    sent_.Forget();
}

void ScpiSession::Send(const char* command) const
{
    InstrumentInterface* io = link_;
    if (io == nullptr || command == nullptr || LeftOut(command))
        return;
    NoteSent(command, false);
    io->Write(command);
}

void ScpiSession::SendFormatted(const char* format, ...) const
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Send(text);
}

void ScpiSession::Pause(int milliseconds) const
{
    if (LastStepLeftOut())
        return;
    if (InstrumentInterface* io = link_)
        io->Pause(milliseconds);
}

void ScpiSession::SetPacing(Pacing pacing) const
{
    pacedLink_ = pacing == Pacing::OperationComplete ? link_ : nullptr;
}

ScpiSession::Pacing ScpiSession::CurrentPacing() const
{
    InstrumentInterface* io = link_;
    return io != nullptr && pacedLink_.load() == io ? Pacing::OperationComplete : Pacing::FixedPause;
}

void ScpiSession::Settle(int fixedMs) const
{
    InstrumentInterface* io = link_;
    if (io == nullptr || LastStepLeftOut())
        return;
    if (CurrentPacing() == Pacing::OperationComplete) {
        // A reply still to be read comes once the counter is done; "*OPC?" would cut it off.
        if (replyPending_.load() || !unsettled_.exchange(false))
            return;
        if (measuring_.load()) {   // perhaps still running: "*OPC?" would wait for its end
            io->Pause(fixedMs);
            return;
        }
        char reply[32] = {};
        int count = 0;
        io->Query("*OPC?", reply, &count, sizeof reply);
        reply[BytesBeforeTerminator(count, sizeof reply)] = '\0';
        if (std::strtol(reply, nullptr, 10) == 1)
            return;
        pacedLink_ = nullptr;   // no answer: fixed pauses from now on
    }
    io->Pause(fixedMs);
}

void ScpiSession::EnableServiceRequest() const
{
    if (InstrumentInterface* io = link_)
        io->EnableServiceRequest();
}

bool ScpiSession::PollServiceRequest() const
{
    InstrumentInterface* io = link_;
    return io != nullptr && io->WaitServiceRequest();
}

int ScpiSession::ReadInto(char* buffer, int maxLength) const
{
    if (buffer == nullptr || maxLength <= 0)
        return 0;
    int length = 0;
    if (link_ != nullptr && RecordedReply(buffer, maxLength, length))
        return length;
    int count = 0;
    replyPending_ = false;
    if (InstrumentInterface* io = link_)
        io->Read(buffer, &count, maxLength);
    else
        buffer[0] = '\0';
    length = BytesBeforeTerminator(count, maxLength);
    buffer[length] = '\0';
    RecordReply(buffer);
    return length;
}

int ScpiSession::QueryInto(const char* command, char* buffer, int maxLength) const
{
    if (buffer == nullptr || maxLength <= 0)
        return 0;
    int count = 0;
    InstrumentInterface* io = link_;
    if (io == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    int length = 0;
    if (command != nullptr && LeftOut(command) && RecordedReply(buffer, maxLength, length))
        return length;
    if (command != nullptr)
        NoteSent(command, true);
    io->Query(command, buffer, &count, maxLength);
    length = BytesBeforeTerminator(count, maxLength);
    buffer[length] = '\0';
    RecordReply(buffer);
    return length;
}

std::string ScpiSession::Read(int maxLength) const
{
    if (link_ == nullptr || maxLength <= 0)
        return {};
    std::string reply(static_cast<std::size_t>(maxLength), '\0');
    reply.resize(static_cast<std::size_t>(ReadInto(reply.data(), maxLength)));
    reply.resize(std::strlen(reply.c_str()));
    return reply;
}

std::string ScpiSession::Query(const char* command, int maxLength) const
{
    Send(command);
    return Read(maxLength);
}

bool ScpiSession::ReadBlock(char* buffer, int maxLength, std::atomic<bool>& abortFlag, int* received) const
{
    if (received != nullptr)
        *received = 0;
    if (buffer == nullptr || maxLength <= 0) {
        abortFlag = true;
        return false;
    }
    const int valid = ReadInto(buffer, maxLength);
    if (received != nullptr)
        *received = valid;
    if (valid == 0 || buffer[0] != '#') {
        abortFlag = true;
        return false;
    }
    return true;
}

std::optional<long> ScpiSession::QueryEventStatus() const
{
    InstrumentInterface* io = link_;
    if (io == nullptr)
        return std::nullopt;
    char reply[256] = {};
    int count = 0;
    io->Query("*ESR?", reply, &count, sizeof reply);
    if (count <= 0)
        return std::nullopt;
    reply[BytesBeforeTerminator(count, sizeof reply)] = '\0';
    return std::strtol(reply, nullptr, 10);
}

void ScpiSession::ClearServiceRequests(int pauseMs) const
{
    QueryEventStatus();
    Settle(pauseMs);
    Send("*SRE 0");
    Settle(pauseMs);
}

bool ScpiSession::AwaitServiceRequest(int timeoutMs, const std::atomic<bool>& abortFlag) const
{
    const std::int64_t start = platform::TickMs();
    for (;;) {
        if (abortFlag.load())
            return false;
        InstrumentInterface* io = link_;
        if (io == nullptr || io->HasFailed())
            return false;
        const std::int64_t limit = timeoutMs == kInterfaceTimeout ? std::max<std::int64_t>(io->Timeout(), kPollPeriodMs)
                                                                  : std::max(timeoutMs, 0);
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

bool ScpiSession::AwaitOperationComplete(int timeoutMs, const std::atomic<bool>& abortFlag) const
{
    for (;;) {
        const bool requested = AwaitServiceRequest(timeoutMs, abortFlag);
        if (requested)
            measuring_ = false;
        if (link_ == nullptr)
            return requested;
        const std::optional<long> status = QueryEventStatus();
        if (requested || timeoutMs != kInterfaceTimeout || abortFlag.load() || HasFailed() || !status)
            return requested;
        // The counter answers: the operation-complete bit, or it is still measuring.
        if (*status & 1) {
            measuring_ = false;
            PollServiceRequest();   // takes the request it raised, if one is pending
            return !abortFlag.load();
        }
    }
}
