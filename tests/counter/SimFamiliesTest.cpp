// Each family against the virtual counter through the VISA stand-in: connecting
// programs it completely, its state then equals the settings, and the family's last
// settings come back at the next connection.

#include "CounterTestSupport.h"

#include "support/SimCounterFixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

class SimFamilies : public SimCounterFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        static const char* const kKeys[] = {"rt10", "rt11", "rt15", "rt20", "rt21"};
        ASSERT_NO_FATAL_FAILURE(LoadSimulator(std::string("usb:") + kKeys[GetParam()] + ",option=c"));
    }

    // Opens the counter and identifies it, with the forwarding interface current.
    void Connect()
    {
        ASSERT_NO_FATAL_FAILURE(Identify());
        ASSERT_EQ(CurrentCounter->Family(), GetParam());
    }
};

} // namespace

TEST_P(SimFamilies, ConnectingProgramsTheCounterAndTheSettingsComeBack)
{
    const int family = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect());
    CounterModel& model = *CurrentCounter;

    // Settings away from the defaults; the measurement time below the family's minimum.
    model.Settings().measurementTime = 1e-12;
    model.Settings().inputA.autoTrigger = 0;
    model.Settings().inputA.triggerLevel = 0.3;
    model.Settings().inputA.slope = 1;
    model.Settings().misc.referenceOscillator = 1;
    model.Settings().holdOff.useHoldOff = 1;
    model.Settings().holdOff.holdOffTime = 1e-4;

    ClearLog();
    forward->written.clear();
    model.ConnectAndSend(true);
    // The counter received exactly what the model sent, and accepted all of it.
    EXPECT_EQ(FullLog(), forward->written);
    EXPECT_EQ(AskNumber(":SYST:ERR?"), 0.0) << Ask(":SYST:ERR?");

    // Its state equals the settings; the clamped aperture came back from the counter.
    EXPECT_DOUBLE_EQ(model.Settings().measurementTime, model.Limit(CounterModel::LimitMeasurementTimeMin));
    EXPECT_DOUBLE_EQ(AskNumber(":ACQ:APER?"), model.Settings().measurementTime);
    EXPECT_NEAR(AskNumber(":INP:LEV?"), model.Settings().inputA.triggerLevel, 1e-9);
    EXPECT_NEAR(model.Settings().inputA.triggerLevel, 0.3, 0.05);
    EXPECT_EQ(QString::fromStdString(Ask(":INP:SLOP?")).toUpper().left(3), "NEG");
    EXPECT_EQ(QString::fromStdString(Ask(":ROSC:SOUR?")).toUpper().left(3), "EXT");
    if (model.HasCapability(Capability::InputB)) {
        EXPECT_EQ(QString::fromStdString(Ask(":INP2:COUP?")).toUpper().left(2), "DC");
    }
    if (model.HasCapability(Capability::HoldOff)) {
        EXPECT_NEAR(AskNumber(":ACQ:HOFF:TIME?"), model.Settings().holdOff.holdOffTime, 1e-12);
    }
    if (model.HasCapability(Capability::MinimalFrequency)) {
        EXPECT_NEAR(AskNumber(":FREQ:RANG:LOW?"), model.Settings().misc.minimalFrequency, 1e-9);
    }
    const CounterSettings programmed = model.Settings();

    // The next connection restores the family's last settings from its own file.
    Disconnect(true);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(PerCounterSettingsPath(FamilyIdentity(family).typeTag))));
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_NE(CurrentCounter->Settings(), programmed);
    CurrentCounter->ConnectAndSend(true);
    EXPECT_EQ(CurrentCounter->Settings(), programmed);
    EXPECT_EQ(QString::fromStdString(Ask(":INP:SLOP?")).toUpper().left(3), "NEG");
    EXPECT_EQ(AskNumber(":SYST:ERR?"), 0.0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

namespace {
std::string FamilyName(const testing::TestParamInfo<int>& info)
{
    return FamilyIdentity(info.param).typeTag;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(EveryFamily, SimFamilies, ::testing::Values(0, 1, 2, 3, 4), FamilyName);
