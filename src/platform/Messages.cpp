#include "platform/Messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace platform {

struct MessageDispatch {
    static LRESULT Call(MessageTarget& target, unsigned msg, WPARAM wParam, LPARAM lParam)
    {
        return target.HandleMessage(msg, wParam, lParam);
    }
};

namespace {

struct ThreadQueue;

// A call that another thread waits for: a sent message or a task for the UI thread.
struct SentCall {
    std::function<LRESULT()> run;
    WindowHandle target = 0;                 // 0: not addressed to a target
    bool claimed = false;
    bool done = false;
    LRESULT result = 0;
    std::shared_ptr<ThreadQueue> sender;     // woken when done
};

// Per thread: the calls it is asked to run, and the wake-up for its waits.
struct ThreadQueue {
    std::condition_variable wake;
    std::deque<std::shared_ptr<SentCall>> calls;
};

struct Entry {
    MessageTarget* target = nullptr;
    QObject* receiver = nullptr;             // lives on the target's thread
    std::shared_ptr<ThreadQueue> queue;
    std::thread::id thread;
};

// Process-wide state, never destroyed (threads may still post during exit).
struct State {
    std::mutex mutex;
    std::unordered_map<WindowHandle, Entry> targets;
    std::shared_ptr<ThreadQueue> uiQueue;
    std::atomic<WindowHandle> nextHandle{1};
};

State& state()
{
    static State* s = new State;
    return *s;
}

// Queues call to context's thread; the caller holds the mutex. Qt's event queue runs the
// call after the post, but orders the two with futexes that ThreadSanitizer cannot see:
// the call takes the mutex before it touches anything the poster made, which orders it
// visibly after the post.
template <typename Call>
void QueueLocked(QObject* context, Call call)
{
    QMetaObject::invokeMethod(
        context,
        [call = std::move(call)]() mutable {
            { std::lock_guard lock(state().mutex); }
            call();
        },
        Qt::QueuedConnection);
}

bool OnUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

// Caller holds the mutex.
std::shared_ptr<ThreadQueue> UiQueueLocked()
{
    State& s = state();
    if (!s.uiQueue)
        s.uiQueue = std::make_shared<ThreadQueue>();
    return s.uiQueue;
}

// Caller holds the mutex.
std::shared_ptr<ThreadQueue> CurrentQueueLocked()
{
    if (OnUiThread())
        return UiQueueLocked();
    thread_local std::shared_ptr<ThreadQueue> mine = std::make_shared<ThreadQueue>();
    return mine;
}

void FinishLocked(SentCall& call, LRESULT result)
{
    call.result = result;
    call.done = true;
    if (call.sender)
        call.sender->wake.notify_all();
}

// Runs the queue's waiting calls; the lock is held on entry and on return.
bool ServeLocked(ThreadQueue& queue, std::unique_lock<std::mutex>& lock)
{
    bool served = false;
    while (!queue.calls.empty()) {
        std::shared_ptr<SentCall> call = queue.calls.front();
        queue.calls.pop_front();
        if (call->claimed || call->done)
            continue;
        call->claimed = true;
        lock.unlock();
        LRESULT result = 0;
        try {
            result = call->run();
        } catch (...) {
            lock.lock();
            FinishLocked(*call, 0);
            throw;
        }
        lock.lock();
        FinishLocked(*call, result);
        served = true;
    }
    return served;
}

void ServeQueue(const std::shared_ptr<ThreadQueue>& queue)
{
    std::unique_lock lock(state().mutex);
    ServeLocked(*queue, lock);
}

LRESULT Deliver(WindowHandle handle, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    MessageTarget* target = nullptr;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        auto it = s.targets.find(handle);
        if (it == s.targets.end())
            return 0;
        target = it->second.target;
    }
    return MessageDispatch::Call(*target, msg, wParam, lParam);
}

// Queues the call to the thread of `queue` (woken through `context`'s event loop as
// well as its waits) and blocks, serving calls to this thread, until it has run.
LRESULT RunAndWaitLocked(std::unique_lock<std::mutex>& lock, const std::shared_ptr<SentCall>& call,
                         const std::shared_ptr<ThreadQueue>& queue, QObject* context)
{
    std::shared_ptr<ThreadQueue> mine = CurrentQueueLocked();
    call->sender = mine;
    queue->calls.push_back(call);
    queue->wake.notify_all();
    QueueLocked(context, [queue] { ServeQueue(queue); });
    while (!call->done) {
        ServeLocked(*mine, lock);
        if (call->done)
            break;
        if (mine->calls.empty())
            mine->wake.wait(lock);
    }
    return call->result;
}

} // namespace

MessageTarget::MessageTarget() : handle_(state().nextHandle++)
{
    auto* receiver = new QObject;
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.targets[handle_] = Entry{this, receiver, CurrentQueueLocked(), std::this_thread::get_id()};
}

MessageTarget::~MessageTarget()
{
    QObject* receiver = nullptr;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        auto it = s.targets.find(handle_);
        if (it == s.targets.end())
            return;
        receiver = it->second.receiver;
        std::shared_ptr<ThreadQueue> queue = it->second.queue;
        s.targets.erase(it);
        for (auto call = queue->calls.begin(); call != queue->calls.end();) {
            if ((*call)->target == handle_ && !(*call)->claimed) {
                FinishLocked(**call, 0);
                call = queue->calls.erase(call);
            } else {
                ++call;
            }
        }
    }
    if (receiver->thread() == QThread::currentThread())
        delete receiver;          // drops the posts still queued for it
    else
        receiver->deleteLater();
}

bool PostMessageTo(WindowHandle target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.targets.find(target);
    if (it == s.targets.end())
        return false;
    // Posting under the lock: the receiver cannot be deleted meanwhile.
    QueueLocked(it->second.receiver, [target, msg, wParam, lParam] { Deliver(target, msg, wParam, lParam); });
    return true;
}

LRESULT SendMessageTo(WindowHandle target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    State& s = state();
    std::unique_lock lock(s.mutex);
    auto it = s.targets.find(target);
    if (it == s.targets.end())
        return 0;
    if (it->second.thread == std::this_thread::get_id()) {
        MessageTarget* t = it->second.target;
        lock.unlock();
        return MessageDispatch::Call(*t, msg, wParam, lParam);
    }
    auto call = std::make_shared<SentCall>();
    call->target = target;
    call->run = [target, msg, wParam, lParam] { return Deliver(target, msg, wParam, lParam); };
    return RunAndWaitLocked(lock, call, it->second.queue, it->second.receiver);
}

bool IsWindow(WindowHandle target)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return target != 0 && s.targets.count(target) != 0;
}

int PendingSentMessages(WindowHandle target)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.targets.find(target);
    if (it == s.targets.end())
        return 0;
    int count = 0;
    for (const auto& call : it->second.queue->calls)
        if (call->target == target && !call->claimed)
            ++count;
    return count;
}

void RunOnUiThread(const std::function<void()>& task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() == QThread::currentThread()) {
        task();
        return;
    }
    auto call = std::make_shared<SentCall>();
    call->run = [&task] {
        task();
        return LRESULT(0);
    };
    std::unique_lock lock(state().mutex);
    RunAndWaitLocked(lock, call, UiQueueLocked(), app);
}

void PostCall(QObject* context, std::function<void()> call)
{
    std::lock_guard lock(state().mutex);
    QueueLocked(context, std::move(call));
}

bool WaitServingFor(bool (*done)(void*), void* context, int timeoutMs)
{
    using clock = std::chrono::steady_clock;
    constexpr auto slice = std::chrono::milliseconds(5);
    const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::unique_lock lock(state().mutex);
    std::shared_ptr<ThreadQueue> queue = CurrentQueueLocked();
    for (;;) {
        ServeLocked(*queue, lock);
        lock.unlock();
        if (done(context))
            return true;
        const auto now = clock::now();
        if (timeoutMs >= 0 && now >= deadline)
            return false;
        lock.lock();
        if (queue->calls.empty()) {
            auto wait = slice;
            if (timeoutMs >= 0 && deadline - now < wait)
                wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)
                    + std::chrono::milliseconds(1);
            queue->wake.wait_for(lock, wait);
        }
    }
}

} // namespace platform
