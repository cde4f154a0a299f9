#pragma once
// Window messages: numbered notifications posted or sent to message targets.
//
// A MessageTarget is an object that receives messages on the thread that created it
// (that thread must run a Qt event loop). Every target has a WindowHandle, a plain
// number that may be copied across threads and outlive the target: posting or sending
// to a destroyed or unknown handle is a safe no-op.

#include <cstdint>
#include <functional>

class QObject;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WindowHandle = std::uint64_t;   // 0 = no window

#ifndef WM_USER
constexpr unsigned WM_USER = 0x400;
#endif

// The frame's messages.
constexpr unsigned UM_CLOSE_INFO_PANE    = WM_USER + 0x01;
constexpr unsigned UM_MEASUREMENT_TEXT   = WM_USER + 0x0A;
constexpr unsigned UM_ACQUISITION_STATE  = WM_USER + 0x0C;
constexpr unsigned UM_CAPTURE_RUNNING    = WM_USER + 0x0D;
constexpr unsigned UM_CAPTURE_FINISHED   = WM_USER + 0x0E;
constexpr unsigned UM_SHOW_SETTINGS_PAGE = WM_USER + 0x0F;
constexpr unsigned UM_FILE_LOADED        = WM_USER + 0x10;
constexpr unsigned UM_FILE_SAVED         = WM_USER + 0x11;
constexpr unsigned UM_IO_ERROR           = WM_USER + 0x12;
constexpr unsigned UM_OPEN_FILE          = WM_USER + 0x14;
constexpr unsigned UM_CALL_ON_UI         = WM_USER + 0x15;
constexpr unsigned UM_RELAYOUT_PANES     = WM_USER + 0x16;
constexpr unsigned UM_PANE_MAXIMIZE      = WM_USER + 0x65;
constexpr unsigned UM_PANE_ACTIVATE      = WM_USER + 0x66;
constexpr unsigned UM_PANE_NEXT          = WM_USER + 0x67;
constexpr unsigned UM_GRAPH_UPDATE       = WM_USER + 0x68;
constexpr unsigned UM_ANALYSIS_INTERVAL  = WM_USER + 0x69;
constexpr unsigned UM_READOUT_LEFT_X     = WM_USER + 0x6A;
constexpr unsigned UM_READOUT_LEFT_Y     = WM_USER + 0x6B;
constexpr unsigned UM_READOUT_RIGHT_X    = WM_USER + 0x6C;
constexpr unsigned UM_READOUT_RIGHT_Y    = WM_USER + 0x6D;
constexpr unsigned UM_READOUT_DX         = WM_USER + 0x6E;
constexpr unsigned UM_READOUT_DY         = WM_USER + 0x6F;
constexpr unsigned UM_READOUT_DN         = WM_USER + 0x70;
constexpr unsigned UM_INFO_UPDATE        = WM_USER + 0x72;
constexpr unsigned UM_INFO_REFRESH       = WM_USER + 0x7A;
constexpr unsigned UM_READOUT_DYDX       = WM_USER + 0x7B;
constexpr unsigned UM_READOUT_DXDY       = WM_USER + 0x7C;
constexpr unsigned UM_READOUT_INV_DX     = WM_USER + 0x7D;
constexpr unsigned UM_SHOW_GRAPH_DATA    = WM_USER + 0x7E;
constexpr unsigned UM_AXIS_RANGE         = WM_USER + 0x7F;
constexpr unsigned UM_STABILITY_TABLE    = WM_USER + 0x80;   // the stability view has a new result
constexpr unsigned UM_COLOUR_CHOSEN      = WM_USER + 0x3EC;

namespace platform {

class MessageTarget {
public:
    MessageTarget();                 // registers; receives on the constructing thread
    // Unregisters: queued posts are dropped, waiting senders get 0. Destroy a target on
    // its own thread (its handler must not run while it is destroyed).
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    WindowHandle Handle() const { return handle_; }

protected:
    // Runs on the target's thread.
    virtual LRESULT HandleMessage(unsigned msg, WPARAM wParam, LPARAM lParam) = 0;

private:
    friend struct MessageDispatch;
    WindowHandle handle_;
};

// Queues the message for the target's thread and returns at once.
// False when the handle names no live target.
bool PostMessageTo(WindowHandle target, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Runs the handler and returns its result: directly when called on the target's
// thread, otherwise blocks until the target's thread has run it. 0 for a dead target
// (also when the target dies while the caller waits).
LRESULT SendMessageTo(WindowHandle target, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Whether the handle names a live target.
bool IsWindow(WindowHandle target);

// Sent messages queued for the target and not run yet (diagnostics and tests).
int PendingSentMessages(WindowHandle target);

// Runs the task on the application's main (UI) thread and returns once it has run:
// directly when called there (or when there is no QCoreApplication), otherwise the
// caller blocks until the UI thread's event loop or WaitServing runs it. Message
// boxes raised by worker threads go this way.
void RunOnUiThread(const std::function<void()>& task);

// Queues the call to context's thread, where its event loop runs it (dropped when context
// is deleted first); never blocks. Work a worker hands to a widget goes this way.
void PostCall(QObject* context, std::function<void()> call);

// For a thread that must wait for a worker (the UI thread joining the measuring
// thread, waiting for analysis threads): waits until done() is true or the time-out
// passes, serving meanwhile the messages sent to this thread's targets from other
// threads (and message boxes raised by them), so that a worker blocked in
// SendMessageTo never deadlocks against the waiter. timeoutMs < 0 waits forever.
// Posted messages are not delivered meanwhile (they wait for the event loop); done()
// is polled every few milliseconds and whenever a sent message has been served.
// Returns done().
template <class Predicate>
bool WaitServing(Predicate done, int timeoutMs = -1);
bool WaitServingFor(bool (*done)(void*), void* context, int timeoutMs);

template <class Predicate>
bool WaitServing(Predicate done, int timeoutMs)
{
    return WaitServingFor([](void* c) { return (*static_cast<Predicate*>(c))(); }, &done, timeoutMs);
}

} // namespace platform
