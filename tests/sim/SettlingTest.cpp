// Settling of the analog settings: a measurement started before a level or delay has
// settled sees the setting of before; *OPC?, *WAI and *OPC wait for the settling.

#include "CounterFixture.h"

#include "sim/core/SimConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The default bench, input settings settling 2 ms; input A's level far above its 0.5 V peak (no edge) and
// settled, a measurement time-out of 10 ms.
CounterFixture SettledAboveTheSignal()
{
    sim::InstrumentConfig config = sim::InstrumentConfig::Default();
    config.settleTime = 2e-3;
    CounterFixture c(config, true);
    c.Send(":FUNC 'FREQ 1';:ACQ:APER 1e-4;:SYST:TOUT ON;:SYST:TOUT:TIME 0.01;:INP:LEV:AUTO OFF;:INP:LEV 2");
    c.AdvanceTo(0.01);
    return c;
}

// The replies until t, in steps of 0.1 ms.
std::string OutputUntil(CounterFixture& c, double t)
{
    std::string all = c.Output();
    while (c.now < t) {
        c.AdvanceTo(c.now + 1e-4);
        all += c.Output();
    }
    return all;
}

} // namespace

TEST(Settling, AMeasurementStartedBeforeTheLevelSettledSeesTheLevelOfBefore)
{
    struct Case {
        const char* name;
        const char* message;   // sent at 10 ms, the level moved into the signal
        bool measured;         // the reading is A's frequency (else the time-out's NaN)
    };
    const Case cases[] = {
        {"read at once", ":INP:LEV 0;:READ?", false},
        {"waited for with *WAI", ":INP:LEV 0;*WAI;:READ?", true},
        {"a non-analog setting between", ":INP:LEV 0;:ACQ:APER 1e-4;:READ?", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CounterFixture c = SettledAboveTheSignal();
        c.Send(k.message);
        const double value = std::atof(OutputUntil(c, 0.05).c_str());
        if (k.measured)
            EXPECT_NEAR(value, 1e7, 2e3);
        else
            EXPECT_GT(value, 1e37);   // NaN as SCPI sends it
    }
}

TEST(Settling, OperationCompleteQueryAnswersOnceTheSettingHasSettled)
{
    CounterFixture c = SettledAboveTheSignal();
    c.Send(":INP:LEV 0;*OPC?");
    EXPECT_EQ(c.Output(), "");
    c.AdvanceTo(0.0115);
    EXPECT_EQ(c.Output(), "");
    c.AdvanceTo(0.0121);
    EXPECT_EQ(c.Output(), "1\n");
    c.Send(":READ?");   // nothing is settling now
    EXPECT_NEAR(std::atof(OutputUntil(c, 0.03).c_str()), 1e7, 2e3);

    // A timer setting settles on its own time (the default: 20 us); one that does not settle
    // is complete at once.
    c.Send(":ARM:DEL 1e-5;*OPC?");
    EXPECT_EQ(c.Output(), "");
    c.AdvanceTo(c.now + 3e-5);
    EXPECT_EQ(c.Output(), "1\n");
    c.Send(":ACQ:APER 2e-4;*OPC?");
    EXPECT_EQ(c.Output(), "1\n");
}

TEST(Settling, SettlingTimeComesFromTheConfiguration)
{
    sim::SimConfig parsed;
    std::string error;
    ASSERT_TRUE(sim::SimConfig::Parse("usb:rt21;usb:rt21,settle=0.005,timersettle=1e-3;usb:rt21,settle=0", parsed,
                                      error))
        << error;
    ASSERT_EQ(parsed.instruments.size(), 3u);
    EXPECT_DOUBLE_EQ(parsed.instruments[0].settleTime, 5e-4);
    EXPECT_DOUBLE_EQ(parsed.instruments[0].timerSettleTime, 2e-5);
    EXPECT_DOUBLE_EQ(parsed.instruments[1].settleTime, 5e-3);
    EXPECT_DOUBLE_EQ(parsed.instruments[1].timerSettleTime, 1e-3);
    CounterFixture c(parsed.instruments[2], true);
    c.Send(":INP:LEV:AUTO OFF;:INP:LEV 0;*OPC?");
    EXPECT_EQ(c.Output(), "1\n");
}
