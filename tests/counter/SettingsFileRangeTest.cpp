// Values out of the settings dialogs' ranges in a settings file: "Load Settings..." keeps
// each within the range its dialog field keeps it in, as the field corrects an entry.

#include "CounterTestSupport.h"

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr int kRt21 = 4;

struct OutOfRange {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    std::function<double(const CounterModel&)> kept;   // the field after the load
    std::function<double(const CounterModel&)> limit;  // the dialog's limit it is kept at
};

void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.name; }

const OutOfRange kCases[] = {
    {"BlocksBelowZero", "FreeRun", "Blocks Number", "-1", [](auto& m) { return m.Capture().blocksNumber; },
     [](auto&) { return 1000000.0; }},
    {"NoSamplesInABlock", "FreeRun", "Block Size", "0", [](auto& m) { return m.Capture().blockSize; },
     [](auto&) { return 1.0; }},
    {"BlockBeyondTheMemory", "FreeRun", "Block Size", "2000000000", [](auto& m) { return m.Capture().blockSize; },
     [](auto& m) { return m.MaxSamples(); }},
    {"NoRepetitiveSamples", "Repetitive", "Samples Number", "0", [](auto& m) { return m.Capture().repSamples; },
     [](auto&) { return 1.0; }},
    {"TimeStampsBelowZero", "Raw TimeStamp", "Samples", "-1",
     [](auto& m) { return m.Capture().rawTimestampSamples; }, [](auto& m) { return 4 * (m.MaxSamples() / 4); }},
    {"TimeStampsBelowOneGroup", "Raw TimeStamp", "Samples", "2",
     [](auto& m) { return m.Capture().rawTimestampSamples; }, [](auto&) { return 4.0; }},
    {"NoTotals", "Totalize", "Samples", "0", [](auto& m) { return m.Capture().totalizeSamples; },
     [](auto&) { return 1.0; }},
    {"MeasurementTimeTooLong", "Basic Settings", "Measurement Time", "2147483647",
     [](auto& m) { return m.Settings().measurementTime; },
     [](auto& m) { return m.Limit(CounterModel::LimitMeasurementTimeMax); }},
    {"MeasurementTimeTooShort", "Basic Settings", "Measurement Time", "1e-300",
     [](auto& m) { return m.Settings().measurementTime; },
     [](auto& m) { return m.Limit(CounterModel::LimitMeasurementTimeMin); }},
    {"PacingBelowZero", "Basic Settings", "Pacing Time", "-2147483647", [](auto& m) { return m.Settings().pacingTime; },
     [](auto&) { return 0.0; }},
    {"TriggerLevelTooHigh", "Channel A", "Trigger Level", "1e6", [](auto& m) { return m.Settings().inputA.triggerLevel; },
     [](auto& m) { return m.Limit(CounterModel::LimitTriggerLevelX1); }},
    {"ArmDelayTooLong", "Extermal Arming", "Delay Time", "1e9", [](auto& m) { return m.Settings().arming.delayTime; },
     [](auto& m) { return m.ArmDelayLimit(false); }},
    {"ArmDelayCountTooHigh", "Extermal Arming", "Delay Count", "2147483647",
     [](auto& m) { return m.Settings().arming.delayCount; },
     [](auto& m) { return m.Limit(CounterModel::LimitArmDelayCountMax); }},
    {"HoldOffBelowZero", "Hold Off", "Off Time", "-1", [](auto& m) { return m.Settings().holdOff.holdOffTime; },
     [](auto& m) { return m.HoldOffTimeLimit(true); }},
    {"MinimalFrequencyTooHigh", "Misc Counter Settings", "Frequency", "1e30",
     [](auto& m) { return m.Settings().misc.minimalFrequency; },
     [](auto& m) { return m.Limit(CounterModel::LimitMinimalFrequencyMax); }},
    {"PulsePeriodTooLong", "Misc Counter Settings", "PulsePeriod", "1e9",
     [](auto& m) { return m.Settings().misc.pulsePeriod; }, [](auto&) { return 2.0; }},
    {"PulseWidthZero", "Misc Counter Settings", "PulseWidth", "0", [](auto& m) { return m.Settings().misc.pulseWidth; },
     [](auto&) { return 1e-8; }},
    {"BlockDelayBelowZero", "FreeRun", "Delay", "-5", [](auto& m) { return m.Capture().blockDelay; },
     [](auto&) { return 0.0; }},
    {"WaveTimeResolutionZero", "WaveForm", "TimeRes", "0", [](auto& m) { return m.Capture().waveTimeResolution; },
     [](auto& m) { return m.HoldOffTimeLimit(true); }},
    {"WaveVoltResolutionZero", "WaveForm", "VoltRes", "0", [](auto& m) { return m.Capture().waveVoltResolution; },
     [](auto& m) { return m.VoltageResolution(); }},
};

class SettingsFileRange : public ::testing::TestWithParam<OutOfRange> {
protected:
    SettingsFolderScope folder;
    platform::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_P(SettingsFileRange, LoadKeepsTheValueInTheDialogsRange)
{
    const OutOfRange& c = GetParam();
    auto model = IdentifiedModel(kRt21);
    CurrentCounter = model.get();
    const std::string path = folder.Path("range.usf");
    std::ofstream(path) << "[GENERAL]\nCounter Type=RT21\n[" << c.section << "]\n" << c.key << "=" << c.value << "\n";

    ASSERT_TRUE(LoadUserSettingsFile(path));
    CurrentCounter = nullptr;
    EXPECT_DOUBLE_EQ(c.kept(*model), c.limit(*model));
    EXPECT_TRUE(boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingsFileRange, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
