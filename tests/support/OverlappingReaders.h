#pragma once
// Reader threads that keep a series read-locked without a gap, as graphs drawing it and
// the file writer copying it may: each reader holds its read until another reader has
// taken one after it (for at most a short grace), then lets go. A lock that lets new
// readers in while a rewrite waits therefore never becomes free while they run. With
// nested on, each reader reads the series once more inside its read before it lets go.

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "plotcore/SourceData.h"

class OverlappingReaders {
public:
    OverlappingReaders(const SourceData& series, int threads, bool nested) : series_(series), nested_(nested)
    {
        for (int t = 0; t < threads; ++t)
            threads_.emplace_back([this] { Run(); });
    }
    ~OverlappingReaders() { Stop(); }
    OverlappingReaders(const OverlappingReaders&) = delete;
    OverlappingReaders& operator=(const OverlappingReaders&) = delete;

    // Ends the reading and waits for the readers.
    void Stop()
    {
        stop_ = true;
        for (std::thread& t : threads_)
            if (t.joinable())
                t.join();
    }
    // Reads taken so far.
    unsigned Reads() const { return reads_.load(); }
    // Whether some read saw the series rewritten under it (appends may go on).
    bool SawRewrite() const { return sawRewrite_.load(); }

private:
    static constexpr std::chrono::milliseconds kGrace{50};

    void Run()
    {
        while (!stop_) {
            series_.StartRead();
            const unsigned mine = ++reads_;
            const std::size_t n = series_.GetnSamples();
            const unsigned generation = series_.GetGeneration();
            const auto until = std::chrono::steady_clock::now() + kGrace;
            while (reads_.load() == mine && !stop_ && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            if (nested_) {
                series_.StartRead();
                series_.StopRead();
            }
            if (series_.GetnSamples() < n || series_.GetGeneration() != generation)
                sawRewrite_ = true;
            series_.StopRead();
        }
    }

    const SourceData& series_;
    const bool nested_;
    std::atomic<bool> stop_{false};
    std::atomic<unsigned> reads_{0};
    std::atomic<bool> sawRewrite_{false};
    std::vector<std::thread> threads_;
};
