#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>

#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileText.h"
#include "datafiles/FileSettingsRecord.h"
#include "platform/Version.h"

namespace {

std::string FirstLine(const std::string& tail)
{
    return "# Veltrane Instruments AB, Moduscan32 V" + platform::ProgramVersion() + tail;
}

FileSettingsRecord FreeRunningRecord()
{
    FileSettingsRecord r;
    r.modelName = "RT-21";
    r.serialNumber = 123456;
    r.firmware = "V1.02";
    r.typeTag = "RT21";
    r.captureType = 1;
    r.settings.ResetToDefaults();
    return r;
}

} // namespace

TEST(DataFileHeaderTest, DefaultFreeRunningHeader)
{
    const std::string expected = FirstLine(", RT-21, 123456, V1.02\n") +
        "# Frequency A\n"
        "# Mon Jan 5 9:07:03 2024\n"
        "# Measuring time: 100 us, 0 s                 Single: Off\n"
        "# Input A: Auto, 1M\xEA, AC, X1, Pos             Filter: Off\n"
        "# Input B: Auto, 1M\xEA, DC, X1, Pos             Common: Off\n"
        "# Ext.arm: Off              Dly: Off          Ref.osc: Internal\n"
        "# Hold off: Off                               Statistics: Off";
    EXPECT_EQ(DataFileHeader::Write(FreeRunningRecord(), "Mon Jan 5 9:07:03 2024"), expected);
}

TEST(DataFileHeaderTest, RepetitiveHeaderWithEverySettingOn)
{
    FileSettingsRecord r = FreeRunningRecord();
    r.serialNumber = 0;
    r.captureType = 2;
    r.hasInputBFilter = true;
    CounterSettings& s = r.settings;
    s.function = 10;   // Time Interval takes two channels
    s.channel1 = 1;
    s.channel2 = 2;
    s.measurementTime = 1.5e-3;
    s.pacingTime = 0.02;
    s.single = 1;
    s.inputA = {0, 0, 1, -0.25, 1, 1, 1, 1};
    s.inputB = {0, 0, 0, 1.0, 0, 0, 0, 0};
    s.arming.useArming = 1;
    s.arming.armChannel = 2;
    s.arming.armSlope = 1;
    s.arming.delayMode = 1;    // repetitive sampling writes "Time" alone
    s.holdOff.useHoldOff = 1;
    s.holdOff.holdOffTime = 1.5e-6;
    s.statistics.useStatistics = 1;
    s.statistics.statisticsFunction = 4;
    s.misc.referenceOscillator = 2;
    r.captureSettings.totalSamples = 1000;
    r.captureSettings.blocksNumber = 4;   // the stored total plays no part: the count is the counter's

    const std::string expected = FirstLine(", RT-21\n") +
        "# Time Interval A, B\n"
        "# \n"
        "# Measuring time: 1.5 ms, 20 ms               Single: On\n"
        "# Input A: -0.25V, 50\xEA, DC, X10, Neg          Filter: On\n"
        "# Input B: 1.00V, 1M\xEA, AC, X1, Pos            Filter: Off\n"
        "# Ext.arm: Chan B, Neg      Dly: Time         Ref.osc: Auto\n"
        "# Hold off: Time, 1.5 us                      Statistics: ADev, 128";
    EXPECT_EQ(DataFileHeader::Write(r, ""), expected);
}

TEST(DataFileHeaderTest, ColumnsCutLongPartsAndCountsComeFromTheRightField)
{
    FileSettingsRecord r = FreeRunningRecord();
    r.captureSettings.hiSpeed = 1;
    r.captureSettings.freeRunCalculated = 0;
    r.settings.pacingTime = 1.0;
    r.settings.arming = {1, 4, 0, 1, 1.23456789e-4, 100, 2, 0, 1.0};
    r.settings.holdOff = {1, 2, 7, 1e-4};
    r.settings.statistics = {1, 0, 64};
    r.settings.misc.referenceOscillator = 1;
    const std::string header = DataFileHeader::Write(r, "x");
    EXPECT_NE(header.find("\n# Measuring time: Low resolution, 1 s         Single: Off\n"),
              std::string::npos) << header;
    // A middle part running past column 44 is cut there.
    EXPECT_NE(header.find("\n# Ext.arm: Chan E, Pos      Dly: Time, 123.456Ref.osc: External\n"),
              std::string::npos) << header;
    EXPECT_NE(header.find("\n# Hold off: ECount B, 7                       Statistics: Mean, 64"),
              std::string::npos) << header;

    // Low resolution only for free running; a zero delay by time is "Off"; events count.
    r.captureType = 6;
    r.settings.arming.delayTime = 0.0;
    const std::string timestamps = DataFileHeader::Write(r, "x");
    EXPECT_NE(timestamps.find("# Measuring time: 100 us, 1 s"), std::string::npos);
    EXPECT_NE(timestamps.find("Dly: Off  "), std::string::npos);
    r.settings.arming.delayMode = 2;
    r.settings.arming.delayCount = 12;
    EXPECT_NE(DataFileHeader::Write(r, "x").find("Dly: ECount B, 12 "), std::string::npos);
}

TEST(DataFileHeaderTest, WaveformHasFiveLines)
{
    FileSettingsRecord r = FreeRunningRecord();
    r.captureType = 3;
    const std::string expected = FirstLine(", RT-21, 123456, V1.02\n") +
        "# VOLT A\n"
        "# Tue Feb 6 10:00:00 2024\n"
        "# Input A: Auto, 1M\xEA, AC, X1, Pos             Filter: Off\n"
        "# Ext.arm: Off              Dly: Off          Ref.osc: Internal";
    EXPECT_EQ(DataFileHeader::Write(r, "Tue Feb 6 10:00:00 2024"), expected);
}

TEST(DataFileHeaderTest, OutsideTextsCannotAddLines)
{
    FileSettingsRecord r = FreeRunningRecord();
    r.modelName = "RT-21\n# Injected";
    r.firmware = "1\r\n2";
    const std::string header = DataFileHeader::Write(r, "Mon\nTue");
    EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 7);
    EXPECT_EQ(header.find('\r'), std::string::npos);
}

TEST(DataFileTextTest, TimeValues)
{
    struct { double value; const char* text; } cases[] = {
        {0.0, "0 s"}, {1e-4, "100 us"}, {1.0, "1 s"}, {999.5, "999.5 s"}, {1e-3, "1 ms"},
        {2.5e-9, "2.5 ns"}, {1e-12, "1 ps"}, {-0.25, "-250 ms"}, {1.23456789012e-7, "123.456789 ns"},
        {5000.0, "5000 s"}, {1e-15, "0.001 ps"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTimeValue(c.value), c.text) << c.value;
}

TEST(DataFileTextTest, InputNames)
{
    const char* names[] = {"", "A", "B", "C", "E", "D", "F", "G", "", ""};
    for (int channel = 0; channel <= 9; ++channel)
        EXPECT_EQ(InputName(channel), names[channel]) << channel;
    EXPECT_EQ(InputName(-1), "");
}

TEST(DataFileTextTest, SampleLinesMatchThePrintfFormats)
{
    std::vector<double> values = {0.0, -0.0, 0.1, 1.0 / 3, 1e21, 1e-9, 1e16, 9999999999999999.0,
                                  123456789012345678.0, 2.5e-300, 4.9e-324, 1.7976931348623157e308,
                                  -3.14159265358979, 10000000.5, 1e15, 0.0001, 0.00001};
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int i = 0; i < 2000; ++i)
        values.push_back(std::ldexp(mantissa(random), exponent(random)));
    // Any bit pattern; the neighbours of powers of ten; halfway cases rounded to even.
    for (int i = 0; i < 2000; ++i)
        if (const double v = std::bit_cast<double>(random()); std::isfinite(v))
            values.push_back(v);
    for (int e = -18; e <= 18; ++e) {
        const double p = std::pow(10.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 9.5 * p, 0.95 * p});
    }
    values.insert(values.end(), {1234567890123456.5, 1234567890123457.5, 9999999999999999.5, 999999999999999.75});
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const double x = values[i], y = values[i + 1];
        char expected[128], line[kMaxSampleLine];
        std::snprintf(expected, sizeof expected, "%.16lg %.16lg\n", x, y);
        ASSERT_EQ(std::string(line, FormatSampleLine(line, x, y, false, false)), expected);
        std::snprintf(expected, sizeof expected, "%.16lg %.16lg %c\n", x, y, i % 2 ? '+' : '-');
        ASSERT_EQ(std::string(line, FormatSampleLine(line, x, y, true, i % 2)), expected);
    }
}
