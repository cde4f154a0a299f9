#include "sim/core/VirtualCounter.h"

#include "sim/core/FamilyCatalog.h"

#include <fstream>

namespace sim {

VirtualCounter::VirtualCounter(const InstrumentConfig& config) : config_(config)
{
    for (size_t i = 0; i < signals_.size(); ++i)
        signals_[i] = InputSignal(config_.inputs[i]);
    family_ = FamilyCatalog::Create(config_, signals_);
    family_->Attach(engine_);
    family_->SetNonFiniteEvery(config_.faults.nonFiniteEvery);
    family_->SetSettleTimes(config_.settleTime, config_.timerSettleTime);
}

bool VirtualCounter::Disconnected() const
{
    return config_.faults.disconnectAfter > 0 && transfers_ >= config_.faults.disconnectAfter;
}

bool VirtualCounter::HasOutput()
{
    if ((Disconnected() || config_.faults.noReply) && engine_.HasOutput())
        engine_.ClearOutput();
    return engine_.HasOutput();
}

size_t VirtualCounter::Read(char* buffer, size_t max, bool& end)
{
    end = false;
    if (!HasOutput())
        return 0;
    ++transfers_;
    size_t samples = 0;
    size_t n = engine_.ReadOutput(buffer, max, end, &samples);
    const FaultSettings& f = config_.faults;
    if (atMessageStart_) {
        binaryReply_ = n > 0 && buffer[0] == '#';
        binaryReplies_ += binaryReply_ ? 1 : 0;
        faulty_ = f.faultFrom == 0 || (binaryReply_ && binaryReplies_ >= f.faultFrom);
    }
    const bool damaged = faulty_ && (f.garbage || f.wrongBlockCount || f.shortBlockCount || f.truncate);
    if (end && binaryReply_ && !damaged)
        samplesDelivered_ += static_cast<long long>(samples);
    if (faulty_ && f.truncate && end && n >= 2) {
        buffer[n - 2] = buffer[n - 1];
        --n;
    }
    const bool blockHeader = atMessageStart_ && n >= 3 && buffer[0] == '#' && buffer[1] > '0' && buffer[1] <= '9';
    const size_t last = blockHeader ? 1 + static_cast<size_t>(buffer[1] - '0') : 0;
    if (faulty_ && f.wrongBlockCount && blockHeader && last < n)
        buffer[last] = buffer[last] == '9' ? '8' : static_cast<char>(buffer[last] + 1);
    if (faulty_ && f.shortBlockCount && blockHeader && last < n) {
        size_t i = last;   // the count less one, borrowing through its digits
        for (; i > 2 && buffer[i] == '0'; --i)
            buffer[i] = '9';
        if (buffer[i] > '0')
            --buffer[i];
    }
    if (faulty_ && f.garbage) {
        static const char junk[] = "?%&!x";
        for (size_t i = 0; i < n; ++i)
            if (!(end && i + 1 == n))
                buffer[i] = junk[i % 5];
    }
    atMessageStart_ = end;
    WriteTally();
    return n;
}

void VirtualCounter::WriteTally() const
{
    if (config_.tallyPath.empty())
        return;
    std::ofstream file(config_.tallyPath, std::ios::trunc);
    file << samplesDelivered_ << ' ' << transfers_ << '\n';
}

double VirtualCounter::Local(double now)
{
    if (!poweredOn_) {
        poweredOn_ = true;
        epoch_ = now;
    }
    return now - epoch_;
}

double VirtualCounter::NextEventTime() const
{
    return family_->NextEventTime() + epoch_;
}

void VirtualCounter::Write(std::string_view message, double now)
{
    if (Disconnected())
        return;
    ++transfers_;
    WriteTally();
    now = Local(now);
    family_->Advance(now);
    engine_.Receive(message, now);
}

void VirtualCounter::Update(double now)
{
    now = Local(now);
    family_->Advance(now);
    engine_.Process(now);
}

} // namespace sim
