#pragma once
// The SCPI commands on the interface in use: formatted sends, queries, definite-length
// block reads and the waits for a service request or operation complete. It follows a
// pointer to the interface, so each call goes to the interface open at that moment; with
// none open every call does nothing and reads return nothing.

#include "instrument/InstrumentInterface.h"
#include "instrument/SentSettings.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class ScpiSession {
public:
    // Waits given this time-out last as long as the I/O time-out of the interface (at
    // least one poll).
    static constexpr int kInterfaceTimeout = -1;
    // Period of the service-request polls.
    static constexpr int kPollPeriodMs = 100;

    explicit ScpiSession(InstrumentInterface* const& link) : link_(link) {}
    ScpiSession(InstrumentInterface* const&&) = delete;   // it would follow a temporary

    // The interface in use; null while off-line.
    InstrumentInterface* Link() const { return link_; }
    bool IsOpen() const { return link_ != nullptr; }
    // True off-line or after the interface has failed.
    bool HasFailed() const;
    // The interface's error text; "" off-line.
    const char* ErrorText() const;

    void Send(const char* command) const;
    // Formats printf-style into at most 512 characters and sends the result. The format
    // is a literal of the program.
    void SendFormatted(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void Pause(int milliseconds) const;

    // How the session waits for the counter after setting commands.
    enum class Pacing { FixedPause, OperationComplete };
    // For the interface open now (a family that answers "*OPC?"); every other interface,
    // and this one once it answers "*OPC?" with anything but 1, gets fixed pauses.
    void SetPacing(Pacing pacing) const;
    Pacing CurrentPacing() const;
    // Waits until the counter has settled what was sent: with OperationComplete pacing
    // "*OPC?" and its reply, only when a setting was sent since the last wait (and no
    // reply is still to be read); with fixed pauses, when the reply is not 1, or while a
    // measurement started by ":INIT" may still run, a pause of fixedMs.
    void Settle(int fixedMs) const;
    void EnableServiceRequest() const;
    // One WaitServiceRequest of the interface; false off-line.
    bool PollServiceRequest() const;

    // One reply of at most maxLength bytes into buffer: the number of bytes before its
    // terminator (0 for none), the byte after them NUL, never beyond the buffer.
    int ReadInto(char* buffer, int maxLength) const;
    // Sends the command, then ReadInto.
    int QueryInto(const char* command, char* buffer, int maxLength) const;
    // The text of one reply before its terminator (up to a NUL byte).
    std::string Read(int maxLength) const;
    std::string Query(const char* command, int maxLength) const;

    // Reads one reply of at most maxLength bytes into buffer (which must hold maxLength
    // bytes). True when it starts with '#' (a definite-length block); otherwise sets
    // abortFlag and returns false. received (may be null) gets the number of bytes that
    // hold the reply: never more than maxLength - 1, the byte after them is NUL.
    bool ReadBlock(char* buffer, int maxLength, std::atomic<bool>& abortFlag, int* received = nullptr) const;

    // "*ESR?", which also clears the event status register: the register's value (0 when
    // the reply holds no number), nothing when no reply came.
    std::optional<long> QueryEventStatus() const;
    // Leaves no request behind: "*ESR?", Settle, "*SRE 0", Settle (pauseMs each).
    void ClearServiceRequests(int pauseMs) const;

    // Polls for a service request once every kPollPeriodMs (each poll waits at most that
    // long, the rest of the period is slept) until one came (true unless aborted
    // meanwhile), the time-out passed or abort is set (false). False at once off-line or
    // after the interface has failed.
    bool AwaitServiceRequest(int timeoutMs, const std::atomic<bool>& abortFlag) const;
    // AwaitServiceRequest, then always QueryEventStatus. With kInterfaceTimeout that query
    // also tells whether the counter still answers: a silent counter makes it time out,
    // which the interface reports as its I/O error (false); a counter whose event register
    // shows the operation complete ends the wait (true); one still measuring is waited for
    // again. True only when the request came (or the operation completed) and abort is
    // not set.
    bool AwaitOperationComplete(int timeoutMs, const std::atomic<bool>& abortFlag) const;

    // A send of all counter settings on this thread between the two (SentSettings): a
    // message equal to the same one of the last complete send is left out while nothing
    // touched its subsystems since, and so are its replies (the recorded ones are read),
    // pauses and Settle. complete: every step of it ran; a failed interface makes it
    // incomplete. Forget makes the next send write everything.
    void BeginSettingsSend() const;
    void EndSettingsSend(bool complete) const;
    void ForgetSettings() const;

private:
    // Something that changes a setting went out (Settle waits), or a query whose reply is
    // not read yet (Settle sends nothing before it is).
    void NoteSent(std::string_view message, bool replyRead) const;
    bool InSettingsSend() const;   // on this thread
    bool LeftOut(const char* command) const;   // records the write (in a send) or touches
    bool LastStepLeftOut() const;              // in a send on this thread: its pauses are too
    bool RecordedReply(char* buffer, int maxLength, int& length) const;
    void RecordReply(const char* buffer) const;

    InstrumentInterface* const& link_;
    mutable std::atomic<InstrumentInterface*> pacedLink_{nullptr};   // paced by "*OPC?"
    mutable std::atomic<bool> unsettled_{false};   // sent since the last Settle
    mutable std::atomic<bool> replyPending_{false};
    mutable std::atomic<bool> measuring_{false};   // ":INIT" sent, its end not seen
    mutable std::mutex sentMutex_;
    mutable SentSettings sent_;
    mutable std::thread::id sendThread_;
};

// The session over CurrentInterface.
const ScpiSession& Session();

// The bytes of a reply before its terminator, from the count a read gave (the terminator
// included) and the buffer's size: 0 for an empty reply, never beyond the buffer's last
// byte.
int BytesBeforeTerminator(int count, int capacity);
