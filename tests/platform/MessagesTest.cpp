#include "platform/Event.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace platform;

namespace {

struct Received {
    unsigned msg;
    WPARAM wParam;
    LPARAM lParam;
    std::thread::id thread;
};

// Records what it receives; answers lParam * 2 unless told otherwise.
class Recorder : public MessageTarget {
public:
    std::function<LRESULT(unsigned, WPARAM, LPARAM)> onMessage;

    std::vector<Received> Log() const
    {
        std::lock_guard lock(mutex_);
        return log_;
    }

protected:
    LRESULT HandleMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override
    {
        {
            std::lock_guard lock(mutex_);
            log_.push_back({msg, wParam, lParam, std::this_thread::get_id()});
        }
        return onMessage ? onMessage(msg, wParam, lParam) : lParam * 2;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Received> log_;
};

void DrainPosted() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// A thread that owns a target and runs a Qt event loop until stopped.
class LoopThread {
public:
    explicit LoopThread(std::function<LRESULT(unsigned, WPARAM, LPARAM)> onMessage = {})
    {
        thread_ = std::thread([this, onMessage] {
            QEventLoop loop;
            loop_ = &loop;
            target = std::make_unique<Recorder>();
            target->onMessage = onMessage;
            id = std::this_thread::get_id();
            ready_.Set();
            loop.exec();
            target.reset();
        });
        ready_.Wait();
    }
    ~LoopThread()
    {
        QEventLoop* loop = loop_;
        QMetaObject::invokeMethod(loop, [loop] { loop->quit(); }, Qt::QueuedConnection);
        thread_.join();
    }

    std::unique_ptr<Recorder> target;
    std::thread::id id;

private:
    std::thread thread_;
    QEventLoop* loop_ = nullptr;
    Event ready_;
};

} // namespace

TEST(Messages, PostIsQueuedAndDeliveredInOrder)
{
    Recorder target;
    EXPECT_TRUE(IsWindow(target.Handle()));
    EXPECT_TRUE(PostMessageTo(target.Handle(), UM_GRAPH_UPDATE, 1, 10));
    EXPECT_TRUE(PostMessageTo(target.Handle(), UM_INFO_REFRESH, 2, 20));
    EXPECT_TRUE(PostMessageTo(target.Handle(), UM_CAPTURE_FINISHED));
    EXPECT_TRUE(target.Log().empty());   // nothing runs before the event loop does
    DrainPosted();
    auto log = target.Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].msg, UM_GRAPH_UPDATE);
    EXPECT_EQ(log[0].wParam, 1u);
    EXPECT_EQ(log[0].lParam, 10);
    EXPECT_EQ(log[1].msg, UM_INFO_REFRESH);
    EXPECT_EQ(log[2].msg, UM_CAPTURE_FINISHED);
    EXPECT_EQ(log[2].thread, std::this_thread::get_id());
}

TEST(Messages, SendOnTheTargetThreadRunsDirectly)
{
    Recorder target;
    EXPECT_EQ(SendMessageTo(target.Handle(), UM_SHOW_SETTINGS_PAGE, 0, 21), 42);
    ASSERT_EQ(target.Log().size(), 1u);
    EXPECT_EQ(target.Log()[0].msg, UM_SHOW_SETTINGS_PAGE);
}

TEST(Messages, DeadOrUnknownTargetsAreSafeNoOps)
{
    auto target = std::make_unique<Recorder>();
    const WindowHandle dead = target->Handle();
    int delivered = 0;
    target->onMessage = [&](unsigned, WPARAM, LPARAM) { return LRESULT(++delivered); };
    EXPECT_TRUE(PostMessageTo(dead, UM_GRAPH_UPDATE));   // queued, then the target goes
    target.reset();
    DrainPosted();
    EXPECT_EQ(delivered, 0);

    for (WindowHandle handle : {WindowHandle(0), dead, WindowHandle(0xFFFFFFFFFFull)}) {
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_FALSE(PostMessageTo(handle, UM_GRAPH_UPDATE));
        EXPECT_EQ(SendMessageTo(handle, UM_GRAPH_UPDATE, 0, 5), 0);
        std::thread other([handle] { EXPECT_EQ(SendMessageTo(handle, UM_GRAPH_UPDATE, 0, 5), 0); });
        other.join();
    }
}

TEST(Messages, HandlesAreNeverReused)
{
    WindowHandle first;
    {
        Recorder a;
        first = a.Handle();
    }
    Recorder b;
    EXPECT_NE(b.Handle(), first);
    EXPECT_NE(b.Handle(), 0u);
}

TEST(Messages, CrossThreadPostAndSendRunOnTheTargetThread)
{
    LoopThread worker;
    const WindowHandle handle = worker.target->Handle();
    EXPECT_EQ(SendMessageTo(handle, UM_CALL_ON_UI, 7, 50), 100);
    EXPECT_TRUE(PostMessageTo(handle, UM_FILE_SAVED, 3, 4));
    // A send after the post returns only when the post has run as well (same queue order).
    EXPECT_EQ(SendMessageTo(handle, UM_FILE_LOADED, 0, 1), 2);
    auto log = worker.target->Log();
    ASSERT_EQ(log.size(), 3u);
    for (const auto& r : log)
        EXPECT_EQ(r.thread, worker.id);
    EXPECT_EQ(log[1].msg, UM_FILE_SAVED);
    EXPECT_EQ(log[2].msg, UM_FILE_LOADED);
}

TEST(Messages, WorkerSendsWhileTheUiThreadWaitsForIt)
{
    Recorder ui;
    Event workerDone;
    std::vector<LRESULT> results;
    bool ranOnUi = false;
    std::thread worker([&] {
        results.push_back(SendMessageTo(ui.Handle(), UM_ACQUISITION_STATE, 0, 1));
        PostMessageTo(ui.Handle(), UM_CAPTURE_RUNNING);
        RunOnUiThread([&] { ranOnUi = QCoreApplication::instance()->thread() == QThread::currentThread(); });
        results.push_back(SendMessageTo(ui.Handle(), UM_ACQUISITION_STATE, 0, 0));
        workerDone.Set();
    });
    // The UI thread joins the worker the way it joins a measuring thread.
    EXPECT_TRUE(WaitServing([&] { return workerDone.IsSet(); }));
    worker.join();
    EXPECT_EQ(results, (std::vector<LRESULT>{2, 0}));
    EXPECT_TRUE(ranOnUi);
    auto log = ui.Log();
    ASSERT_EQ(log.size(), 2u);   // the post waits for the event loop
    EXPECT_EQ(log[0].thread, std::this_thread::get_id());
    DrainPosted();
    ASSERT_EQ(ui.Log().size(), 3u);
    EXPECT_EQ(ui.Log()[2].msg, UM_CAPTURE_RUNNING);
}

TEST(Messages, TheEventLoopServesCrossThreadSends)
{
    Recorder ui;
    QEventLoop loop;
    ui.onMessage = [&](unsigned msg, WPARAM, LPARAM lParam) {
        if (msg == UM_CAPTURE_FINISHED)
            loop.quit();
        return lParam + 1;
    };
    LRESULT result = 0;
    std::thread worker([&] {
        result = SendMessageTo(ui.Handle(), UM_SHOW_SETTINGS_PAGE, 0, 41);
        PostMessageTo(ui.Handle(), UM_CAPTURE_FINISHED);
    });
    loop.exec();
    worker.join();
    EXPECT_EQ(result, 42);
}

TEST(Messages, SenderServesSendsToItsOwnThreadWhileWaiting)
{
    Recorder ui;
    ui.onMessage = [](unsigned, WPARAM, LPARAM lParam) { return lParam + 100; };
    const WindowHandle uiHandle = ui.Handle();
    // The worker's handler sends back to the UI thread, which is blocked in its own send.
    LoopThread worker([uiHandle](unsigned, WPARAM, LPARAM lParam) {
        return SendMessageTo(uiHandle, UM_INFO_UPDATE, 0, lParam) + 1;
    });
    EXPECT_EQ(SendMessageTo(worker.target->Handle(), UM_CALL_ON_UI, 0, 5), 106);
    ASSERT_EQ(ui.Log().size(), 1u);
    EXPECT_EQ(ui.Log()[0].thread, std::this_thread::get_id());
}

TEST(Messages, ASenderGetsZeroWhenTheTargetDiesWhileItWaits)
{
    Event targetReady, destroy;
    WindowHandle handle = 0;
    int delivered = 0;
    std::thread owner([&] {   // owns the target but never serves it
        auto target = std::make_unique<Recorder>();
        target->onMessage = [&](unsigned, WPARAM, LPARAM) { return LRESULT(++delivered); };
        handle = target->Handle();
        targetReady.Set();
        destroy.Wait();
        target.reset();
    });
    targetReady.Wait();
    LRESULT result = -1;
    std::thread sender([&] { result = SendMessageTo(handle, UM_CALL_ON_UI, 0, 9); });
    while (PendingSentMessages(handle) == 0)
        std::this_thread::yield();
    destroy.Set();
    sender.join();
    owner.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(delivered, 0);
}

TEST(Messages, WaitServingReturnsThePredicateAtTheTimeOut)
{
    EXPECT_TRUE(WaitServing([] { return true; }, 0));
    EXPECT_FALSE(WaitServing([] { return false; }, 0));
    EXPECT_FALSE(WaitServing([] { return false; }, 15));
    Event done;
    std::thread setter([&] { done.Set(); });
    EXPECT_TRUE(WaitServing([&] { return done.IsSet(); }, -1));
    setter.join();
}

TEST(Messages, PostsFromAWorkerArriveWholeWhileTheUiThreadServesItsLoop)
{
    Recorder target;
    constexpr int kPosts = 200;
    std::thread worker([&] {
        for (int i = 0; i < kPosts; ++i)
            EXPECT_TRUE(PostMessageTo(target.Handle(), UM_GRAPH_UPDATE, static_cast<WPARAM>(i), 3 * i));
    });
    for (int i = 0; i < 20000 && target.Log().size() < static_cast<std::size_t>(kPosts); ++i)
        DrainPosted();
    worker.join();
    DrainPosted();
    const auto log = target.Log();
    ASSERT_EQ(log.size(), static_cast<std::size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) {
        EXPECT_EQ(log[i].wParam, static_cast<WPARAM>(i));
        EXPECT_EQ(log[i].lParam, 3 * i);
    }
}

TEST(Messages, PostCallRunsOnTheContextThreadInOrderAndDiesWithIt)
{
    auto context = std::make_unique<QObject>();
    QObject* target = context.get();
    constexpr int kCalls = 100;
    std::vector<std::pair<int, std::thread::id>> ran;
    std::thread worker([&] {
        for (int i = 0; i < kCalls; ++i)
            PostCall(target, [&ran, i] { ran.emplace_back(i, std::this_thread::get_id()); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());   // nothing runs before the event loop does
    DrainPosted();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kCalls));
    for (int i = 0; i < kCalls; ++i) {
        EXPECT_EQ(ran[i].first, i);
        EXPECT_EQ(ran[i].second, std::this_thread::get_id());
    }
    bool late = false;
    PostCall(target, [&late] { late = true; });
    context.reset();
    DrainPosted();
    EXPECT_FALSE(late);
}
