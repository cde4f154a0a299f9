// The counter keeps its own time from its power-on, so a stand-in clock that has run for
// a day still gives time intervals to a fraction of a picosecond.

#include "CounterFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

std::vector<double> Numbers(const std::string& reply)
{
    std::vector<double> out;
    std::stringstream in(reply);
    for (std::string item; std::getline(in, item, ',');)
        out.push_back(std::stod(item));
    return out;
}

} // namespace

TEST(ClockPrecision, IntervalsKeepPicosecondsOnALongRunningClock)
{
    // A 1 MHz starts, B 10 MHz a quarter cycle late stops: 75 ns, and 375 ns after a
    // hold-off of 300 ns.
    sim::InstrumentConfig cfg = sim::InstrumentConfig::Default();
    cfg.family = "rt21";
    cfg.inputs[0].carrier = 1e6;
    cfg.inputs[0].fmDeviation = 0;
    cfg.inputs[0].jitter = 0;
    cfg.inputs[1] = sim::SignalSettings{}; // a clean 10 MHz carrier
    cfg.inputs[1].phase = 0.25;
    struct Case {
        const char* holdOff;
        double interval;
    };
    for (const Case& k : {Case{":ACQ:HOFF OFF", 75e-9}, Case{":ACQ:HOFF ON;:ACQ:HOFF:TIME 3e-7", 375e-9}}) {
        SCOPED_TRACE(k.holdOff);
        CounterFixture c(cfg);
        c.now = 86400.0;   // the stand-in's clock when the counter is powered on
        c.Send("*RST;:FUNC 'TINT 1,2';:INP:LEV:AUTO ON;:INP2:LEV:AUTO ON;:FORM ASC;" + std::string(k.holdOff));
        c.AdvanceTo(86400.0 + 3000.0);   // in use for a while
        c.Send(":ARM:COUN 1;:TRIG:COUN 16;:INIT");
        c.AdvanceTo(86400.0 + 3001.0);
        std::vector<double> v = Numbers(c.Query(":FETC:ARR? 16"));
        ASSERT_EQ(v.size(), 16u);
        for (double x : v)
            EXPECT_NEAR(x, k.interval, 1e-12);
    }
}

TEST(ClockPrecision, EventsComeOnTheCallersClock)
{
    sim::InstrumentConfig cfg = sim::InstrumentConfig::Default();
    cfg.family = "rt21";
    CounterFixture c(cfg);
    c.now = 5000.0;
    c.Send("*RST;:FUNC 'FREQ 1';:ACQ:APER 1e-3;:ARM:COUN 1;:TRIG:COUN 1;:INIT");
    const double next = c.counter.NextEventTime();
    EXPECT_GT(next, 5000.0 + 1e-3);
    EXPECT_LT(next, 5000.0 + 1.1e-3);
    c.AdvanceTo(next + 1e-9);
    EXPECT_EQ(Numbers(c.Query(":FORM ASC;:FETC:ARR? 1")).size(), 1u);
}
