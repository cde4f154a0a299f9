#include "sim/core/ScpiEngine.h"

#include "sim/core/ReplyFormat.h"
#include "sim/core/ScpiError.h"
#include "sim/core/ScpiParser.h"

namespace sim {

ScpiEngine::ScpiEngine() = default;

void ScpiEngine::AddCommand(const std::string& pattern, ScpiHandler set, ScpiHandler query)
{
    bool common = !pattern.empty() && pattern[0] == '*';
    table_.push_back(Entry{ScpiPattern(common ? "COMMON" : pattern), common ? pattern : std::string(),
                           std::move(set), std::move(query), pattern});
}

void ScpiEngine::MarkSettling(const std::string& pattern, int kind)
{
    for (Entry& entry : table_)
        if (entry.source == pattern)
            entry.settles = kind;
}

void ScpiEngine::Receive(std::string_view message, double now)
{
    std::string text(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0'))
        text.pop_back();
    log_.push_back(text);

    bool interrupted = !output_.Empty();
    if (!input_.empty()) {
        Message& front = input_.front();
        bool blockedOnQuery = front.next < front.units.size() && front.units[front.next].query;
        if (blockedOnQuery || !front.response.empty()) {
            input_.pop_front();
            interrupted = true;
        }
    }
    if (interrupted) {
        output_.Clear();
        UpdateMav();
        status_.PushError(ScpiError::kQueryInterrupted, "Query INTERRUPTED");
    }
    input_.push_back(Message{ScpiParser::Parse(text), 0, {}, 0});
    Process(now);
}

void ScpiEngine::Process(double now)
{
    while (!input_.empty()) {
        Message& m = input_.front();
        while (m.next < m.units.size()) {
            if (Execute(m.units[m.next], m, now) == Exec::Wait) {
                CheckOperationComplete();
                return;
            }
            ++m.next;
            CheckOperationComplete();
        }
        if (!m.response.empty()) {
            output_.Push(m.response + "\n", m.samples);
            UpdateMav();
        }
        input_.pop_front();
    }
    CheckOperationComplete();
}

void ScpiEngine::CheckOperationComplete()
{
    if (opcArmed_ && !Pending()) {
        opcArmed_ = false;
        status_.SetEvent(StatusModel::kOperationComplete);
    }
}

size_t ScpiEngine::ReadOutput(char* buffer, size_t max, bool& end, size_t* samples)
{
    size_t n = output_.Read(buffer, max, end, samples);
    UpdateMav();
    return n;
}

void ScpiEngine::ClearOutput()
{
    output_.Clear();
    UpdateMav();
}

void ScpiEngine::NoteReadWithoutReply()
{
    bool queryRunning = !input_.empty();
    if (!queryRunning && output_.Empty())
        status_.PushError(ScpiError::kQueryUnterminated, "Query UNTERMINATED");
}

Exec ScpiEngine::ExecuteBuiltin(const ScpiUnit& u, std::string& response, bool& handled)
{
    handled = true;
    ScpiArgs args(u.params);
    auto reply = [&](const std::string& s) {
        if (!response.empty())
            response.push_back(';');
        response += s;
    };
    auto mask = [&]() {
        args.Expect(1, 1);
        double v = args.PlainNumber(0);
        if (v < 0 || v > 255)
            throw ScpiError(ScpiError::kDataOutOfRange, "Data out of range");
        return static_cast<std::uint8_t>(v + 0.5);
    };
    const std::string& n = u.commonName;
    if (n == "*CLS" && !u.query) {
        args.Expect(0, 0);
        status_.Clear();
        opcArmed_ = false;
    } else if (n == "*ESE") {
        if (u.query)
            reply(ReplyFormat::Integer(status_.EventEnable()));
        else
            status_.SetEventEnable(mask());
    } else if (n == "*ESR" && u.query) {
        reply(ReplyFormat::Integer(status_.TakeEventRegister()));
    } else if (n == "*SRE") {
        if (u.query)
            reply(ReplyFormat::Integer(status_.RequestEnable()));
        else
            status_.SetRequestEnable(mask());
    } else if (n == "*STB" && u.query) {
        reply(ReplyFormat::Integer(status_.StatusByte()));
    } else if (n == "*OPC") {
        if (!u.query) {
            opcArmed_ = true;
        } else {
            if (Pending())
                return Exec::Wait;
            reply("1");
        }
    } else if (n == "*WAI" && !u.query) {
        if (Pending())
            return Exec::Wait;
    } else if (n == "*PSC") {
        if (u.query)
            reply(psc_ ? "1" : "0");
        else {
            args.Expect(1, 1);
            psc_ = args.PlainNumber(0) != 0.0;
        }
    } else {
        handled = false;
    }
    return Exec::Done;
}

Exec ScpiEngine::Execute(const ScpiUnit& unit, Message& message, double now)
{
    try {
        if (unit.errorCode != 0)
            throw ScpiError(unit.errorCode, unit.errorText);
        if (unit.common) {
            bool handled = false;
            Exec e = ExecuteBuiltin(unit, message.response, handled);
            if (handled)
                return e;
        }
        std::vector<int> suffixes;
        for (const Entry& entry : table_) {
            bool match = unit.common ? entry.common == unit.commonName
                                     : entry.common.empty() && entry.pattern.Match(unit.nodes, suffixes);
            if (!match)
                continue;
            const ScpiHandler& h = unit.query ? entry.query : entry.set;
            if (!h)
                throw ScpiError(ScpiError::kUndefinedHeader, unit.query ? "Undefined header; query form not available"
                                                                         : "Undefined header; command is query only");
            if (!unit.query && entry.settles != 0 && settle_)
                settle_(now, entry.settles);
            ScpiCall call(unit, suffixes, now, message.response, message.samples);
            return h(call);
        }
        throw ScpiError(ScpiError::kUndefinedHeader, "Undefined header");
    } catch (const ScpiError& e) {
        status_.PushError(e.Code(), e.what());
    }
    return Exec::Done;
}

} // namespace sim
