#include "plotcore/SeriesLock.h"

namespace plotcore {

namespace {
// Series locks (reads and rewrites, of any series) this thread holds.
thread_local int heldByThisThread = 0;
} // namespace

void SeriesLock::LockRead()
{
    std::unique_lock lock(mutex_);
    const auto self = std::this_thread::get_id();
    const bool yields = heldByThisThread == 0;
    changed_.wait(lock, [&] {
        return rewriter_ == self || (rewriteDepth_ == 0 && (waitingRewrites_ == 0 || !yields));
    });
    ++readers_;
    ++heldByThisThread;
}

void SeriesLock::UnlockRead()
{
    std::lock_guard lock(mutex_);
    if (readers_ == 0)
        return;
    --heldByThisThread;
    if (--readers_ == 0)
        changed_.notify_all();
}

void SeriesLock::LockRewrite()
{
    std::unique_lock lock(mutex_);
    const auto self = std::this_thread::get_id();
    if (rewriteDepth_ == 0 || rewriter_ != self) {
        ++waitingRewrites_;
        changed_.wait(lock, [&] { return rewriteDepth_ == 0 && readers_ == 0; });
        --waitingRewrites_;
        rewriter_ = self;
    }
    ++rewriteDepth_;
    ++heldByThisThread;
}

void SeriesLock::UnlockRewrite()
{
    std::lock_guard lock(mutex_);
    if (rewriteDepth_ == 0)
        return;
    --heldByThisThread;
    if (--rewriteDepth_ == 0) {
        rewriter_ = std::thread::id();
        changed_.notify_all();
    }
}

} // namespace plotcore
