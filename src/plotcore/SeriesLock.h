#pragma once
// Read/rewrite lock of a series.
//
// Any number of readers at once; a rewrite excludes readers and other rewrites.
// A waiting rewrite goes first: from the moment it asks, new readers wait until it has
// run, so readers that overlap without a gap cannot hold it off.
// A thread that already holds a lock of any series (a read, or a rewrite) is not held
// back by waiting rewrites: its further reads (a nested read of the same series, the
// read of a parent while rewriting a derived series) wait only for a rewrite that runs.
// Only threads that hold no series lock queue behind a waiting rewrite, so the priority
// adds no wait to a thread that a rewriter may be waiting for through a lock.
// The rewriting thread may take the rewrite lock again and may read meanwhile.
// A thread that holds a read lock must not ask for the rewrite lock of that series.
// Each lock is released on the thread that took it.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "plotcore/PlotcoreExport.h"

namespace plotcore {

class PLOTCORE_EXPORT SeriesLock {
public:
    void LockRead();
    void UnlockRead();
    void LockRewrite();
    void UnlockRewrite();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int readers_ = 0;
    int rewriteDepth_ = 0;
    int waitingRewrites_ = 0;
    std::thread::id rewriter_;
};

} // namespace plotcore
