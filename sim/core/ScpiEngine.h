#pragma once
// A generic SCPI / IEEE 488.2 message engine: received program messages are logged,
// parsed and executed in order against a table of command handlers; responses go to the
// output queue (one message per program message, units joined with ';', ended by LF).
// The engine itself implements *CLS, *ESE(?), *ESR?, *SRE(?), *STB?, *OPC(?), *WAI and
// *PSC(?); other common commands ("*IDN", "*RST", ...) are registered like SCPI ones.
//
// Errors: an unknown header queues -113 (command error bit), a handler's ScpiError its own
// code; a new message while a response is unread or a query is blocked discards them with
// -410 (query error bit). Not thread-safe: the owner serialises calls.

#include "sim/core/OutputQueue.h"
#include "sim/core/ScpiCall.h"
#include "sim/core/ScpiPattern.h"
#include "sim/core/StatusModel.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class ScpiEngine {
public:
    ScpiEngine();

    // pattern: SCPI notation (ScpiPattern) or a common header ("*IDN"). Either handler may
    // be empty (then the command or the query form does not exist).
    void AddCommand(const std::string& pattern, ScpiHandler set, ScpiHandler query);
    // True while an overlapped operation (a measurement, a setting settling) runs: *OPC,
    // *OPC? and *WAI wait.
    void SetOperationPending(std::function<bool()> pending) { pending_ = std::move(pending); }
    // The set form of the command registered with pattern (exactly as given to AddCommand)
    // settles: settle runs with the time and kind (> 0) before its handler changes anything.
    void MarkSettling(const std::string& pattern, int kind);
    void OnSettling(std::function<void(double, int)> settle) { settle_ = std::move(settle); }

    void Receive(std::string_view message, double now);
    void Process(double now);            // executes what can run now
    bool Blocked() const { return !input_.empty(); }

    bool HasOutput() const { return !output_.Empty(); }
    // samples (may be null): the finite samples of the message this read finished, else 0.
    size_t ReadOutput(char* buffer, size_t max, bool& end, size_t* samples = nullptr);
    void ClearOutput();
    void NoteReadWithoutReply();         // a read found nothing to send: -420 if no query runs

    StatusModel& Status() { return status_; }
    const StatusModel& Status() const { return status_; }
    void ResetOperationComplete() { opcArmed_ = false; }

    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }

private:
    struct Entry {
        ScpiPattern pattern;
        std::string common; // upper case "*XXX" for common commands
        ScpiHandler set;
        ScpiHandler query;
        std::string source; // the pattern as registered
        int settles = 0;   // the kind of settling, 0 none
    };
    struct Message {
        std::vector<ScpiUnit> units;
        size_t next = 0;
        std::string response;
        size_t samples = 0;
    };

    Exec Execute(const ScpiUnit& unit, Message& message, double now);
    Exec ExecuteBuiltin(const ScpiUnit& unit, std::string& response, bool& handled);
    void CheckOperationComplete();
    bool Pending() const { return pending_ && pending_(); }
    void UpdateMav() { status_.SetMessageAvailable(!output_.Empty()); }

    std::vector<Entry> table_;
    std::deque<Message> input_;
    OutputQueue output_;
    StatusModel status_;
    std::function<bool()> pending_;
    std::function<void(double, int)> settle_;
    bool opcArmed_ = false;
    bool psc_ = true;
    std::vector<std::string> log_;
};

} // namespace sim
