// Faults configured through MODUSCAN_SIM are observable at the instrument's bus side.

#include "CounterFixture.h"

#include "sim/core/SimConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>

namespace {

sim::InstrumentConfig Parsed(const std::string& text)
{
    sim::SimConfig c;
    std::string error;
    EXPECT_TRUE(sim::SimConfig::Parse(text, c, error)) << error;
    return c.instruments.at(0);
}

TEST(FaultInjection, ChangesRepliesAsConfigured)
{
    CounterFixture silent(Parsed("usb:rt21,fault=noreply"));
    EXPECT_EQ(silent.Query("*IDN?"), "");

    CounterFixture junk(Parsed("usb:rt21,fault=garbage"));
    std::string r = junk.Query("*IDN?");
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.find("VELTRANE"), std::string::npos);
    EXPECT_EQ(r.back(), '\n');

    const char* packed = ":FUNC 'FREQ 1';:ACQ:APER 1e-4;:INT:FORM PACK;:FORM PACK;:FORM:TINF ON;:TRIG:COUN 2;:INIT";
    CounterFixture count(Parsed("usb:rt21,fault=blockcount"));
    count.Send(packed);
    count.AdvanceTo(1);
    EXPECT_EQ(count.Query(":FETC:ARR? 2").substr(0, 4), "#233"); // 32 bytes announced as 33

    CounterFixture fewer(Parsed("usb:rt21,fault=shortblock"));
    fewer.Send(packed);
    fewer.AdvanceTo(1);
    EXPECT_EQ(fewer.Query(":FETC:ARR? 2").substr(0, 4), "#231"); // 32 bytes announced as 31

    // From the second binary reply on: the first block and ASCII replies stay whole.
    CounterFixture later(Parsed("usb:rt21,fault=truncate,fault=garbage,faultfrom=2"));
    later.Send(packed);
    later.AdvanceTo(1);
    EXPECT_EQ(later.Query(":FETC:ARR? 1").substr(0, 4), "#216");
    EXPECT_NE(later.Query("*IDN?").find("VELTRANE"), std::string::npos);
    r = later.Query(":FETC:ARR? 1");
    EXPECT_EQ(r.size(), 4u + 16u); // one byte fewer before the LF
    EXPECT_EQ(r.find('#'), std::string::npos);
    EXPECT_EQ(r.back(), '\n');

    CounterFixture nan(Parsed("usb:rt21,nonfinite=2,a.fmdev=0"));
    nan.Send(":FUNC 'FREQ 1';:ACQ:APER 1e-4;:FORM ASC;:TRIG:COUN 4;:INIT");
    nan.AdvanceTo(1);
    std::string values = nan.Query(":FETC:ARR? 4");
    EXPECT_EQ(std::count(values.begin(), values.end(), ','), 3);
    EXPECT_NE(values.find("9.91e+37"), std::string::npos) << values; // SCPI not-a-number in ASCII
}

TEST(FaultInjection, DisconnectAfterTransfersSilencesTheCounter)
{
    CounterFixture c(Parsed("gpib:rt20,disconnect=3"));
    EXPECT_FALSE(c.Query("*IDN?").empty()); // write + read
    EXPECT_FALSE(c.counter.Disconnected());
    c.Send("*OPC?"); // the third transfer
    EXPECT_TRUE(c.counter.Disconnected());
    EXPECT_EQ(c.Output(), "");
    EXPECT_EQ(c.Query("*IDN?"), "");
}

} // namespace
