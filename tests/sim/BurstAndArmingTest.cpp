// Bursts, burst synchronisation, hold-off by input B events, the arm delay by time and by
// input B events, and stop arming by an input edge, measured by the virtual counter and fetched as ASCII {value, time stamp} pairs.

#include "CounterFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<double> Numbers(const std::string& reply)
{
    std::vector<double> v;
    std::istringstream in(reply);
    std::string item;
    while (std::getline(in, item, ','))
        v.push_back(std::stod(item));
    return v;
}

sim::InstrumentConfig Quiet(const char* family)
{
    sim::InstrumentConfig c = sim::InstrumentConfig::Default();
    c.family = family;
    c.inputs[0].fmDeviation = 0;
    c.inputs[0].jitter = 0;
    c.inputs[1] = sim::SignalSettings{}; // B: a clean 10 MHz carrier
    return c;
}

// 10 MHz in bursts of 100 cycles (10 us) every 100 us.
sim::InstrumentConfig Bursts()
{
    sim::InstrumentConfig c = Quiet("rt21");
    c.inputs[0].burstCycles = 100;
    c.inputs[0].burstPeriod = 1e-4;
    return c;
}

struct Measured {
    std::vector<double> values, stamps;
};

Measured Measure(CounterFixture& c, const std::string& setup, int count)
{
    c.Send("*RST;:FORM ASC;:FORM:TINF ON;" + setup + ";:ARM:COUN 1;:TRIG:COUN " + std::to_string(count) + ";:INIT");
    c.AdvanceTo(c.now + 1.0);
    std::vector<double> n = Numbers(c.Query(":FETC:ARR? " + std::to_string(count)));
    Measured m;
    for (size_t i = 0; i + 1 < n.size(); i += 2) {
        m.values.push_back(n[i]);
        m.stamps.push_back(n[i + 1]);
    }
    return m;
}

TEST(Bursts, BurstFunctionsMeasureWithinBurstsNotTheCarrier)
{
    struct Case {
        const char* name;
        std::string setup;
        double value, tolerance;
        bool stampsAtBurstStarts;
    };
    const std::vector<Case> cases = {
        {"burst frequency, synchronised", ":FUNC 'FREQ:BURS 1';:FREQ:BURS:APER 5e-6;:FREQ:BURS:SYNC:PER 2e-5", 10e6, 1,
         true},
        {"burst frequency, aperture longer than the burst", ":FUNC 'FREQ:BURS 1';:FREQ:BURS:APER 5e-5;"
                                                            ":FREQ:BURS:SYNC:PER 2e-5", 10e6, 1, true},
        {"pulse repetition frequency", ":FUNC 'FREQ:PRF 1';:ACQ:APER 1e-3;:FREQ:BURS:SYNC:PER 2e-5", 1e4, 1e-3, true},
        {"plain frequency: the mean edge rate", ":FUNC 'FREQ 1';:ACQ:APER 1e-3", 1e6, 2e3, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CounterFixture c(Bursts());
        Measured m = Measure(c, k.setup, 5);
        ASSERT_EQ(m.values.size(), 5u);
        for (size_t i = 0; i < m.values.size(); ++i) {
            EXPECT_NEAR(m.values[i], k.value, k.tolerance) << i;
            double cycles = m.stamps[i] / 1e-4;
            if (k.stampsAtBurstStarts) {
                EXPECT_NEAR(cycles, std::round(cycles), 1e-6) << i;
            }
        }
    }
}

TEST(Bursts, SyncPeriodBeyondTheSilenceNeverSynchronises)
{
    CounterFixture c(Bursts());
    c.Send("*RST;*CLS;:FUNC 'FREQ:BURS 1';:FREQ:BURS:SYNC:PER 1.5e-4;:ARM:COUN 1;:TRIG:COUN 1;:INIT;*OPC");
    c.AdvanceTo(10.0);
    EXPECT_EQ(c.Query("*ESR?"), "0\n");
    // A short sync period starts on any edge, inside a burst too.
    Measured m = Measure(c, ":FUNC 'FREQ:BURS 1';:FREQ:BURS:APER 2e-6;:FREQ:BURS:SYNC:PER MIN", 1);
    ASSERT_EQ(m.values.size(), 1u);
    EXPECT_NEAR(m.values[0], 10e6, 1);
}

TEST(HoldOff, ByInputBEventsHoldsTheStopUntilTheNthEdge)
{
    // A 1 MHz starts, B 10 MHz a quarter cycle late stops: edges of B at 75, 175, ... ns
    // after each start.
    sim::InstrumentConfig cfg = Quiet("rt10");
    cfg.inputs[0].carrier = 1e6;
    cfg.inputs[1].phase = 0.25;
    struct Case {
        const char* setup;
        double interval;
    };
    const std::vector<Case> cases = {
        {":ACQ:HOFF OFF", 75e-9},
        {":ACQ:HOFF ON;:ACQ:HOFF:MODE EVEN;:ACQ:HOFF:ECO 5", 575e-9}, // after the 5th edge of B
        {":ACQ:HOFF ON;:ACQ:HOFF:MODE TIME;:ACQ:HOFF:TIME 3e-7", 375e-9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.setup);
        CounterFixture c(cfg);
        c.Send("*RST;:FUNC 'TINT 1,2';:INP:LEV:AUTO ON;:INP2:LEV:AUTO ON;:FORM ASC;" + std::string(k.setup) +
               ";:ARM:COUN 1;:TRIG:COUN 3;:INIT");
        c.AdvanceTo(1.0);
        std::vector<double> v = Numbers(c.Query(":FETC:ARR? 3"));
        ASSERT_EQ(v.size(), 3u);
        for (double x : v)
            EXPECT_NEAR(x, k.interval, 1e-12);
    }
}

TEST(StopArming, AnInputEdgeEndsEachMeasurementAndTotalizeGate)
{
    sim::InstrumentConfig cfg = Quiet("rt21");
    cfg.inputs[0].carrier = 1e6;
    cfg.inputs[1].carrier = 2e6;
    cfg.inputs[3].present = true; // E: 1 kHz, rising edges at 0.5 ms, 1.5 ms, ...
    cfg.inputs[3].carrier = 1e3;
    cfg.inputs[3].phase = 0.5;
    {
        CounterFixture c(cfg);
        c.Send("*RST;:FUNC 'TOT 1,2';:ARM:STOP:SOUR EXT4;:ARM:STOP:SLOP POS;:FORM ASC;:ARM:COUN 4;:TRIG:COUN 1;:INIT");
        c.AdvanceTo(1.0);
        std::vector<double> v = Numbers(c.Query(":FETC:ARR? 4"));
        ASSERT_EQ(v.size(), 8u);
        EXPECT_NEAR(v[0], 500, 1); // the first gate runs from the start to the first edge of E
        EXPECT_NEAR(v[1], 1000, 1);
        for (size_t i = 2; i < v.size(); i += 2) {
            EXPECT_NEAR(v[i], 1000, 1) << i;
            EXPECT_NEAR(v[i + 1], 2000, 1) << i;
        }
    }
    {
        // Frequency of A ends at the next stop edge: the first at 0.5 ms, then one E period
        // from measurement to measurement.
        CounterFixture c(cfg);
        Measured m = Measure(c, ":FUNC 'FREQ 1';:ACQ:APER 1e-5;:ARM:STOP:SOUR EXT4", 4);
        ASSERT_EQ(m.values.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(m.values[i], 1e6, 1e-3);
        EXPECT_NEAR(m.stamps[1], 0.5e-3, 2e-6);
        for (size_t i = 2; i < 4; ++i)
            EXPECT_NEAR(m.stamps[i] - m.stamps[i - 1], 1e-3, 2e-6) << i;
        // Immediate stop: the aperture ends it.
        m = Measure(c, ":FUNC 'FREQ 1';:ACQ:APER 1e-5;:ARM:STOP:SOUR IMM", 4);
        ASSERT_EQ(m.stamps.size(), 4u);
        EXPECT_LT(m.stamps[3] - m.stamps[0], 1e-4) << m.stamps[0] << " " << m.stamps[3];
    }
}

TEST(StopArming, GatesFromSyncPulseToSyncPulseSpanWholeModulationPeriods)
{
    // The default bench: the edges of A (10 MHz, FM locked to B) coincide with the sync
    // pulses of B (1 kHz); the edge that arms a gate, or that ended the gate before, never
    // ends it, whatever A's jitter.
    struct Case {
        const char* counts;
        double spacing; // s between the starts
    };
    for (const Case& k : {Case{":ARM:COUN 8;:TRIG:COUN 1", 2e-3}, Case{":ARM:COUN 1;:TRIG:COUN 8", 1e-3}}) {
        SCOPED_TRACE(k.counts);
        CounterFixture c;
        c.Send("*RST;:FUNC 'FREQ 1';:ARM:SOUR EXT2;:ARM:STOP:SOUR EXT2;:FORM ASC;:FORM:TINF ON;" +
               std::string(k.counts) + ";:INIT");
        c.AdvanceTo(1.0);
        std::vector<double> v = Numbers(c.Query(":FETC:ARR? 8"));
        ASSERT_EQ(v.size(), 16u);
        for (size_t i = 0; i < v.size(); i += 2) {
            EXPECT_NEAR(v[i], 10e6, 2) << i; // the mean over one period of the FM
            if (i > 0) {
                EXPECT_NEAR(v[i + 1] - v[i - 1], k.spacing, 1e-6) << i;
            }
        }
    }
}

// B 10 MHz a quarter cycle late (rising edges at 75 ns + k 100 ns); E 1 kHz (rising edges
// at 0.5 ms, 1.5 ms, ...) arms.
sim::InstrumentConfig ArmedByE(const char* family)
{
    sim::InstrumentConfig cfg = Quiet(family);
    cfg.inputs[1].phase = 0.25;
    cfg.inputs[3].present = true;
    cfg.inputs[3].carrier = 1e3;
    cfg.inputs[3].phase = 0.5;
    return cfg;
}

TEST(ArmDelay, ByEventsStartsAfterTheNthEdgeOfBAndTheLastDelaySetWins)
{
    // Frequency of B, two arming cycles of one measurement: each starts at the first edge of
    // B after the arming edge and the delay.
    struct Case {
        const char* setup;
        double first;   // s, the first start
        bool armedByE;  // the second cycle waits for the next edge of E, 1 ms later
    };
    const std::vector<Case> cases = {
        {":ARM:DEL 0", 500.075e-6, true},
        {":ARM:ECO 1", 500.175e-6, true},                // after the first event
        {":ARM:ECO 5", 500.575e-6, true},                // after the fifth
        {":ARM:DEL 1e-6", 501.075e-6, true},
        {":ARM:ECO 5;:ARM:DEL 1e-6", 501.075e-6, true},  // the time, set last
        {":ARM:DEL 1e-6;:ARM:ECO 5", 500.575e-6, true},  // the events, set last
        {":ARM:ECO 5;:ARM:DEL 0", 500.075e-6, true},     // no delay
        {":ARM:ECO 5;:ARM:SOUR IMM", 75e-9, false},      // no arming edge, no delay
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.setup);
        CounterFixture c(ArmedByE("rt21"));
        c.Send(std::string("*RST;:FORM ASC;:FORM:TINF ON;:FUNC 'FREQ 2';:ACQ:APER 1e-5;:ARM:SOUR EXT4;"
                           ":ARM:SLOP POS;") +
               k.setup + ";:ARM:COUN 2;:TRIG:COUN 1;:INIT");
        c.AdvanceTo(1.0);
        std::vector<double> n = Numbers(c.Query(":FETC:ARR? 2"));
        ASSERT_EQ(n.size(), 4u);
        EXPECT_NEAR(n[0], 10e6, 1e-3);
        EXPECT_NEAR(n[1], k.first, 1e-12);
        if (k.armedByE)
            EXPECT_NEAR(n[3] - n[1], 1e-3, 1e-12);
        else
            EXPECT_LT(n[3] - n[1], 1e-4);
    }
    // Each query answers what its command set.
    CounterFixture c(ArmedByE("rt10"));
    c.Send(":ARM:ECO 7;:ARM:DEL 1e-6");
    EXPECT_DOUBLE_EQ(std::stod(c.Query(":ARM:ECO?")), 7.0);
    EXPECT_DOUBLE_EQ(std::stod(c.Query(":ARM:DEL?")), 1e-6);
}

TEST(ArmDelay, ByEventsOnASilentInputBNeverStartsEvenWithATimeOut)
{
    // The delay belongs to the arming: the time-out counts from a measurement's start, so
    // it ends a measurement of the silent input (NaN) but not the wait for its events.
    struct Case {
        const char* family;
        const char* setup;
        bool completes;
    };
    const std::vector<Case> cases = {
        {"rt10", ":FUNC 'FREQ 1';:ARM:ECO 5", false},
        {"rt21", ":FUNC 'FREQ 1';:ARM:ECO 5", false},
        {"rt10", ":FUNC 'FREQ 1';:ARM:ECO 5;:SYST:TOUT ON;:SYST:TOUT:TIME 0.1", false},
        {"rt21", ":FUNC 'FREQ 1';:ARM:ECO 5;:SYST:TOUT ON;:SYST:TOUT:TIME 0.1", false},
        {"rt10", ":FUNC 'FREQ 1';:ARM:ECO 5;:ARM:DEL 0", true},
        {"rt21", ":FUNC 'FREQ 2';:ARM:DEL 0;:SYST:TOUT ON;:SYST:TOUT:TIME 0.1", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.family) + " " + k.setup);
        sim::InstrumentConfig cfg = ArmedByE(k.family);
        cfg.inputs[1].present = false;
        CounterFixture c(cfg);
        c.Send(std::string("*RST;*CLS;*ESE 1;:FORM ASC;:ACQ:APER 1e-3;:ARM:SOUR EXT4;") + k.setup +
               ";:ARM:COUN 1;:TRIG:COUN 1;:INIT;*OPC");
        c.AdvanceTo(100.0);
        EXPECT_EQ(c.Query("*ESR?"), k.completes ? "1\n" : "0\n");
        if (!k.completes) {
            c.Send(":ABORT");
            EXPECT_EQ(c.Query("*ESR?"), "1\n");
        }
    }
}

} // namespace
