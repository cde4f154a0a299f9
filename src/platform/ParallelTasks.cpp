#include "platform/ParallelTasks.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

// One RunTogether call: the helpers it still wants and those running it.
struct Job {
    Job(void (*c)(void*), void* x, unsigned helpers) : call(c), context(x), wanted(helpers) {}
    void (*call)(void*);
    void* context;
    unsigned wanted;
    unsigned running = 0;
    std::condition_variable idle;
};

class Pool {
public:
    void Run(unsigned helpers, void (*call)(void*), void* context)
    {
        Job job(call, context, helpers);
        {
            std::lock_guard lock(mutex_);
            Grow(helpers);
            queue_.push_back(&job);
        }
        wake_.notify_all();
        // Whatever this run does, no helper may start the job after it or still run it.
        struct Leave {
            Pool& pool;
            Job& job;
            ~Leave()
            {
                std::unique_lock lock(pool.mutex_);
                if (job.wanted > 0)
                    std::erase(pool.queue_, &job);
                job.idle.wait(lock, [&] { return job.running == 0; });
            }
        } leave{*this, job};
        call(context);
    }

private:
    static constexpr unsigned kMaxThreads = 64;

    // Under the lock.
    void Grow(unsigned helpers)
    {
        while (threads_ < helpers && threads_ < kMaxThreads) {
            try {
                std::thread([this] { Serve(); }).detach();
            } catch (const std::system_error&) {
                return;   // fewer helpers: the caller's run takes the rest
            }
            ++threads_;
        }
    }

    void Serve()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return !queue_.empty(); });
            Job* job = queue_.front();
            if (--job->wanted == 0)
                queue_.pop_front();
            ++job->running;
            lock.unlock();
            job->call(job->context);
            lock.lock();
            if (--job->running == 0)
                job->idle.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job*> queue_;
    unsigned threads_ = 0;
};

// Never destroyed: its threads wait for work until the process ends.
Pool& SharedPool()
{
    static Pool* pool = new Pool;
    return *pool;
}

} // namespace

void RunTogether(unsigned helpers, void (*call)(void*), void* context)
{
    if (helpers == 0) {
        call(context);
        return;
    }
    SharedPool().Run(helpers, call, context);
}

} // namespace platform
