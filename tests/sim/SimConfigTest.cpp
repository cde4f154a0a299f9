// MODUSCAN_SIM parsing: the documented syntax, and bad text rejected with a message.

#include "sim/core/SimConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SimConfig, ParsesInstrumentsSignalsAndAcceleration)
{
    sim::SimConfig c;
    std::string error;
    ASSERT_TRUE(sim::SimConfig::Parse(
        " usb:RT21 , serial=210007, option=27GHz, A.freq=5e6, a.fmdev=200, a.fmrate=50, b=off, e.freq=1e3 ;"
        "accel=100; usb:rt21",
        c, error))
        << error;
    ASSERT_EQ(c.instruments.size(), 2u);
    const sim::InstrumentConfig& i = c.instruments[0];
    EXPECT_EQ(i.identity.serial, "210007");
    EXPECT_EQ(i.identity.option, sim::InputCOption::Prescaler27G);
    EXPECT_DOUBLE_EQ(i.inputs[0].carrier, 5e6);
    EXPECT_DOUBLE_EQ(i.inputs[0].fmDeviation, 200);
    EXPECT_DOUBLE_EQ(i.inputs[0].fmRate, 50);
    EXPECT_FALSE(i.inputs[1].present);
    EXPECT_TRUE(i.inputs[3].present);
    EXPECT_DOUBLE_EQ(c.acceleration, 100);
    EXPECT_EQ(c.instruments[1].identity.serial, "210002"); // numbered by position
    ASSERT_TRUE(sim::SimConfig::Parse("", c, error));
    EXPECT_EQ(c.instruments.size(), 1u);

    ASSERT_TRUE(sim::SimConfig::Parse("usb:rt21,a.fpm=1e-11,a.wfm=2e-11,a.rwfm=3e-13,b.freq=10e6,b.burst=50,b.burstperiod=1e-5", c,
                                      error))
        << error;
    const sim::SignalSettings& a = c.instruments[0].inputs[0];
    EXPECT_DOUBLE_EQ(a.flickerPm, 1e-11);
    EXPECT_DOUBLE_EQ(a.whiteFm, 2e-11);
    EXPECT_DOUBLE_EQ(a.randomWalkFm, 3e-13);
    EXPECT_EQ(c.instruments[0].inputs[1].burstCycles, 50);
    EXPECT_DOUBLE_EQ(c.instruments[0].inputs[1].burstPeriod, 1e-5);
}

TEST(SimConfig, SyncPulsesFollowTheModulationOfAUnlessTheirFrequencyIsGiven)
{
    sim::SimConfig c;
    std::string error;
    ASSERT_TRUE(sim::SimConfig::Parse("usb:rt21; usb:rt21,a.fmrate=50; usb:rt21,a.fmrate=50,b.freq=1e7,b.wave=sine,e=off;"
                                      "usb:rt21,a.fmdev=0,a.amdepth=0.3,a.amrate=200",
                                      c, error))
        << error;
    ASSERT_EQ(c.instruments.size(), 4u);
    struct Expected {
        double b, e;
        int waveB;
        bool presentE;
    };
    const Expected expected[] = {{1e3, 1e3, 2, true}, {50, 50, 2, true}, {1e7, 50, 0, false}, {200, 200, 2, true}};
    for (size_t i = 0; i < 4; ++i) {
        const auto& in = c.instruments[i].inputs;
        EXPECT_DOUBLE_EQ(in[1].carrier, expected[i].b) << i;
        EXPECT_EQ(in[1].waveform, expected[i].waveB) << i;
        EXPECT_DOUBLE_EQ(in[3].carrier, expected[i].e) << i;
        EXPECT_EQ(in[3].present, expected[i].presentE) << i;
        EXPECT_EQ(in[1].phase, 0.0) << i; // rising edges at the modulation's zero phase
        EXPECT_FALSE(in[2].present) << i;
    }
}

TEST(SimConfig, GpibInstrumentsTakeGivenOrLowestFreeAddresses)
{
    sim::SimConfig c;
    std::string error;
    ASSERT_TRUE(sim::SimConfig::Parse("gpib:rt20; gpib:rt21,address=1,model=MX421; usb:rt21; gpib:rt20,model=RT-20L,"
                                      "address=30; gpib:rt21",
                                      c, error))
        << error;
    ASSERT_EQ(c.instruments.size(), 5u);
    const int addresses[] = {2, 1, 0, 30, 3};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(c.instruments[i].address, addresses[i]) << i;
    EXPECT_EQ(c.instruments[0].bus, "gpib");
    EXPECT_EQ(c.instruments[2].bus, "usb");
    EXPECT_EQ(c.instruments[1].model, "MX421");
    EXPECT_EQ(c.instruments[0].identity.serial, "200001");
    EXPECT_EQ(c.instruments[4].identity.serial, "210005");

    std::string many;
    for (int i = 0; i < 31; ++i)
        many += "gpib:rt21;";
    EXPECT_FALSE(sim::SimConfig::Parse(many, c, error));
    EXPECT_NE(error.find("30"), std::string::npos);
}

TEST(SimConfig, RejectsBadText)
{
    const char* bad[] = {"usb:rt99", "pci:rt21", "usb:rt21,address=3", "gpib:rt21,address=0",
                         "gpib:rt21,address=31", "gpib:rt21,address=2.5", "gpib:rt20,address=4;gpib:rt21,address=4",
                         "usb:rt21,model=RT-20", "usb:rt21,model=rt-21", "usb:rt21,maker=A,B", "usb", "usb:rt21,serial=12ab", "usb:rt21,a.freq=-1",
                         "usb:rt21,a.freq=1e6,a.fmdev=2e6", "usb:rt21,x.freq=1", "usb:rt21,a.volume=3",
                         "usb:rt21,option=laser", "accel=0", "accel=fast", "usb:rt21,b=on", "usb:rt21,fw=",
                         "usb:rt21,a.freq=nan", "usb:rt21,a.wfm=-1e-12", "usb:rt21,a.rwfm=1", "usb:rt21,a.burst=1,a.burstperiod=1",
                         "usb:rt21,a.burst=2.5,a.burstperiod=1", "usb:rt21,a.freq=1e6,a.burst=100,a.burstperiod=1e-4",
                         "usb:rt21,a.burst=100", "usb:rt21,settle=-1", "usb:rt21,settle=soon", "usb:rt21,settle=1e4", "usb:rt21,timersettle=-2"};
    for (const char* text : bad) {
        sim::SimConfig c;
        c.acceleration = 7;
        std::string error;
        EXPECT_FALSE(sim::SimConfig::Parse(text, c, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(c.acceleration, 7) << text; // left unchanged
    }
}

TEST(SimConfig, EnvironmentFallsBackToTheDefaultWithAMessage)
{
    ::setenv("MODUSCAN_SIM", "usb:rt21,a.freq=oops", 1);
    testing::internal::CaptureStderr();
    sim::SimConfig c = sim::SimConfig::FromEnvironment();
    std::string err = testing::internal::GetCapturedStderr();
    ::unsetenv("MODUSCAN_SIM");
    EXPECT_NE(err.find("MODUSCAN_SIM"), std::string::npos);
    EXPECT_NE(err.find("oops"), std::string::npos);
    ASSERT_EQ(c.instruments.size(), 1u);
    EXPECT_DOUBLE_EQ(c.instruments[0].inputs[0].carrier, 10e6);
}

} // namespace
