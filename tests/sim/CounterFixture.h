#pragma once
// A virtual RT-21 driven directly, with simulated time set by the test; settings settle at
// once unless settles is set (then as the configuration says).

#include "sim/core/VirtualCounter.h"

#include <string>

class CounterFixture {
public:
    explicit CounterFixture(sim::InstrumentConfig config = sim::InstrumentConfig::Default(), bool settles = false)
        : counter(Settling(std::move(config), settles))
    {
    }

    static sim::InstrumentConfig Settling(sim::InstrumentConfig config, bool settles)
    {
        if (!settles) {
            config.settleTime = 0.0;
            config.timerSettleTime = 0.0;
        }
        return config;
    }

    void Send(const std::string& message) { counter.Write(message, now); }
    // All output available now (complete messages), or "" when there is none.
    std::string Output()
    {
        counter.Update(now);
        std::string all;
        char buf[65536];
        bool end = false;
        while (counter.HasOutput()) {
            size_t n = counter.Read(buf, sizeof buf, end);
            all.append(buf, n);
        }
        return all;
    }
    std::string Query(const std::string& message)
    {
        Send(message);
        return Output();
    }
    std::string Error() { return Query(":SYST:ERR?"); }
    void AdvanceTo(double t)
    {
        now = t;
        counter.Update(now);
    }

    double now = 0.0;
    sim::VirtualCounter counter;
};
