#include <gtest/gtest.h>

#include <cmath>

#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileText.h"
#include "datafiles/FileSettingsRecord.h"
#include "datafiles/LineReader.h"
#include "platform/Version.h"

namespace {

const std::string kFirst = "# Veltrane Instruments AB, Moduscan32 V1.0.0, RT-21, 123456, V1.02\n";

struct Header {
    bool accepted = false;
    FileSettingsRecord record;
    std::string dateTime;
};

Header Read(const std::string& text, int captureType)
{
    Header h;
    LineReader lines(text);
    h.accepted = DataFileHeader::Read(lines, captureType, h.record, h.dateTime);
    return h;
}

// A free-running header whose line n (1-based, 2..8) is replaced.
std::string WithLine(int n, const std::string& line)
{
    std::string lines[] = {
        kFirst,
        "# Frequency A\n",
        "# Mon Jan 5 9:07:03 2024\n",
        "# Measuring time: 100 us, 0 s                 Single: Off\n",
        "# Input A: Auto, 1M\xEA, AC, X1, Pos             Filter: Off\n",
        "# Input B: Auto, 1M\xEA, DC, X1, Pos             Common: Off\n",
        "# Ext.arm: Off              Dly: Off          Ref.osc: Internal\n",
        "# Hold off: Off                               Statistics: Off\n",
    };
    lines[n - 1] = line + "\n";
    std::string text;
    for (const std::string& l : lines)
        text += l;
    return text;
}

} // namespace

TEST(DataFileHeaderReadTest, IdentificationLines)
{
    struct { const char* line; bool accepted; const char* typeTag; } cases[] = {
        {"# Veltrane Instruments AB, Moduscan32 V1.0.0, RT-21, 5, V1", true, "RT21"},
        {"# VELTRANE instruments ab, MODUSCAN32 v9, RT-20", true, "RT20"},
        {"# Veltrane Instruments AB, Moduscan32 V1.0.0, XY-99", true, "RT10"},   // unknown model
        {"#!Veltrane Instruments AB, Moduscan32 V1", true, "RT10"},              // first two not checked
        {"# Veltrane Instruments AB, Moduscan31 V1.0.0, RT-21", false, ""},
        {"Veltrane Instruments AB, Moduscan32 V1.0.0, RT-21", false, ""},
        // the older generation: "#", version 2.00 or 1.10 ten characters after "Moduscan", MX410/411
        {"# Veltrane Instruments AB, Moduscan V2.00, MX410", true, "RT10"},
        {"# Old, Moduscan V1.1, MX411, 77, 3.2", true, "RT11"},
        {"# Moduscan V1.104, MX411", true, "RT10"},
        {"# Moduscan V2.10, MX410", false, ""},
        {"# Moduscan V2.00, MX420", false, ""},
        {"# Moduscan V2.00, MX 410", false, ""},
        {"# MX410 Moduscan V2.00", false, ""},
        {"  Moduscan V2.00, MX410", false, ""},
        {"# Moduscan", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        const Header h = Read(std::string(c.line) + "\n", 1);
        EXPECT_EQ(h.accepted, c.accepted) << c.line;
        if (c.accepted) {
            EXPECT_EQ(h.record.typeTag, c.typeTag) << c.line;
        }
    }
}

TEST(DataFileHeaderReadTest, IdentityAndDefaultsOfTheFamily)
{
    const Header h = Read(kFirst, 6);
    ASSERT_TRUE(h.accepted);
    EXPECT_EQ(h.record.modelName, "RT-21");
    EXPECT_EQ(h.record.serialNumber, 123456);
    EXPECT_EQ(h.record.firmware, "V1.02");
    EXPECT_EQ(h.record.captureType, 6);
    EXPECT_TRUE(h.record.hasInputBFilter);
    EXPECT_EQ(h.record.settings.misc.referenceOscillator, 2);   // the RT-2x default "Auto"
    EXPECT_EQ(h.dateTime, "Unknown");                            // no third line
}

TEST(DataFileHeaderReadTest, OnlyTheFirst101CharactersIdentifyAndTheRestIsNoLine)
{
    // A long firmware text: the identification is cut, the next line is still line 2.
    const std::string first = "# Veltrane Instruments AB, Moduscan32 V1.0.0, RT-21, 1, " + std::string(80, 'F') + "\n";
    const Header h = Read(first + "# Period Average A\n# date\n", 1);
    ASSERT_TRUE(h.accepted);
    EXPECT_EQ(h.record.firmware.size(), 101u - 56u);
    EXPECT_EQ(h.record.settings.function, 2);
    EXPECT_EQ(h.dateTime, "date");
    // The maker text must lie within the first 101 characters.
    EXPECT_FALSE(Read("# " + std::string(100, ' ') + "Veltrane Instruments AB, Moduscan32 V1\n", 1).accepted);
}

TEST(DataFileHeaderReadTest, FunctionAndInputs)
{
    struct { const char* line; int function, channel1, channel2; } cases[] = {
        {"# Period Average A", 2, 1, 2},          // not "Period"
        {"# Period B", 1, 2, 2},
        {"# period average a", 2, 0, 2},          // names ignore case, inputs do not
        {"# Time Interval A, B", 10, 1, 2},
        {"# Time Interval B, A", 10, 2, 1},
        {"# Time Interval A, C", 10, 1, 0},       // no input C without the option
        {"# Frequency BtB A", 25, 1, 2},
        {"#   ##Frequency C", 0, 0, 2},
        {"# Pulse Width A", 4, 1, 2},             // older names
        {"# Neg Duty Factor B", 7, 2, 2},
        {"# Nothing A", -1, 1, 2},
        {"#", -1, 1, 2},
    };
    for (const auto& c : cases) {
        const Header h = Read(WithLine(2, c.line), 1);
        ASSERT_TRUE(h.accepted);
        EXPECT_EQ(h.record.settings.function, c.function) << c.line;
        EXPECT_EQ(h.record.settings.channel1, c.channel1) << c.line;
        EXPECT_EQ(h.record.settings.channel2, c.channel2) << c.line;
    }
}

TEST(DataFileHeaderReadTest, TimesAndSingle)
{
    struct { const char* line; double measuring, pacing; int single; } cases[] = {
        {"# Measuring time: 1.5 ms, 20 ms               Single: On", 1.5e-3, 0.02, 1},
        {"# Measuring time: Low resolution, 1 ms        Single: On", 1e-4, 1e-3, 1},
        {"# Measuring time: 100 us, 0 s                 Single: Off", 1e-4, 0.0, 0},
        {"# Measuring time: 2, 3e-3                     Single: On", 1e-4, 0.0, 1},   // a bare number and a second word
        {"# Measuring time: 7 ks, 1 ps                  Single: On", 1e-4, 1e-12, 1},
        {"# Measuring time: 10 ms Single: On", 1e-2, 0.0, 1},
        {"# Measuring 10 ms, 1 s                        Single: On", 1e-4, 0.0, 0},
    };
    for (const auto& c : cases) {
        const Header h = Read(WithLine(4, c.line), 1);
        EXPECT_EQ(h.record.settings.measurementTime, c.measuring) << c.line;
        EXPECT_EQ(h.record.settings.pacingTime, c.pacing) << c.line;
        EXPECT_EQ(h.record.settings.single, c.single) << c.line;
    }
}

TEST(DataFileHeaderReadTest, Inputs)
{
    Header h = Read(WithLine(5, "# Input A: -0.25V, 50\xEA, DC, X10, Neg          Filter: On"), 1);
    InputSettings a = h.record.settings.inputA;
    EXPECT_EQ(a.autoTrigger, 0);
    EXPECT_EQ(a.triggerLevel, -0.25);
    EXPECT_EQ(a.impedance, 1);
    EXPECT_EQ(a.coupling, 1);
    EXPECT_EQ(a.attenuation, 1);
    EXPECT_EQ(a.slope, 1);
    EXPECT_EQ(a.filter, 1);

    // An unexpected word ends the line: what follows keeps its default.
    h = Read(WithLine(5, "# Input A: 1.5V, 50\xEA, XC, X10, Neg           Filter: On"), 1);
    a = h.record.settings.inputA;
    EXPECT_EQ(a.triggerLevel, 1.5);
    EXPECT_EQ(a.impedance, 1);
    EXPECT_EQ(a.attenuation, 0);
    EXPECT_EQ(a.filter, 0);

    // Input B: "Common", and a second word "A" is refused.
    h = Read(WithLine(6, "# Input B: Auto, 1M\xEA, DC, X10, Pos            Common: On"), 1);
    EXPECT_EQ(h.record.settings.commonViaA, 1);
    EXPECT_EQ(h.record.settings.inputB.attenuation, 1);
    h = Read(WithLine(6, "# Input A: Auto, 1M\xEA, DC, X10, Pos            Filter: On"), 1);
    EXPECT_EQ(h.record.settings.inputB.attenuation, 0);
    EXPECT_EQ(h.record.settings.inputB.filter, 0);
    // Line 5 does not read "Common".
    h = Read(WithLine(5, "# Input A: Auto, 1M\xEA, DC, X10, Pos            Common: On"), 1);
    EXPECT_EQ(h.record.settings.commonViaA, 0);
}

TEST(DataFileHeaderReadTest, ArmingAndHoldOff)
{
    struct { int type; const char* line; int use, channel, slope, mode; double delay; int count, osc; } arming[] = {
        {2, "# Ext.arm: Chan A, Pos      Dly: Time         Ref.osc: External", 1, 1, 0, 0, 1e-4, 100, 1},
        {1, "# Ext.arm: Chan E, Neg      Dly: Time, 2.5 us Ref.osc: Internal", 1, 4, 1, 1, 2.5e-6, 100, 0},
        {1, "# Ext.arm: Off              Dly: ECount B, 12 Ref.osc: Auto", 0, 2, 0, 2, 1e-4, 12, 2},
        {1, "# Ext.arm: Off              Dly: Off          Ref.osc: Other", 0, 2, 0, 0, 1e-4, 100, 2},
        {1, "# Ext.arm: Chan X, Neg      Dly: Off          Ref.osc: Internal", 1, 2, 0, 0, 1e-4, 100, 2},
        {1, "# Ext.arm: Off              Dly: Bad          Ref.osc: Internal", 0, 2, 0, 0, 1e-4, 100, 2},
        {1, "# Ext.arm: Off              Ref.osc: External", 0, 2, 0, 0, 1e-4, 100, 1},
    };
    for (const auto& c : arming) {
        const Header h = Read(WithLine(7, c.line), c.type);
        const ArmingSettings& a = h.record.settings.arming;
        EXPECT_EQ(a.useArming, c.use) << c.line;
        EXPECT_EQ(a.armChannel, c.channel) << c.line;
        EXPECT_EQ(a.armSlope, c.slope) << c.line;
        EXPECT_EQ(a.delayMode, c.mode) << c.line;
        EXPECT_EQ(a.delayTime, c.delay) << c.line;
        EXPECT_EQ(a.delayCount, c.count) << c.line;
        EXPECT_EQ(h.record.settings.misc.referenceOscillator, c.osc) << c.line;
    }

    struct { const char* line; int use, mode, count; double time; int stats, function, samples; } holdOff[] = {
        {"# Hold off: Time, 1.5 us                      Statistics: ADev, 128", 1, 1, 100, 1.5e-6, 1, 4, 128},
        {"# Hold off: ECount B, 7                       Statistics: Mean, 64", 1, 2, 7, 1e-4, 1, 0, 64},
        {"# Hold off: Off                               Statistics: Median, 9", 0, 1, 100, 1e-4, 0, 0, 9},
        {"# Hold off: ECount C, 7                       Statistics: Mean, 64", 0, 1, 100, 1e-4, 0, 0, 128},
        {"# Hold On: Off                                Statistics: Mean, 64", 0, 1, 100, 1e-4, 0, 0, 128},
    };
    for (const auto& c : holdOff) {
        const Header h = Read(WithLine(8, c.line), 1);
        const CounterSettings& s = h.record.settings;
        EXPECT_EQ(s.holdOff.useHoldOff, c.use) << c.line;
        EXPECT_EQ(s.holdOff.holdOffMode, c.mode) << c.line;
        EXPECT_EQ(s.holdOff.holdOffCount, c.count) << c.line;
        EXPECT_EQ(s.holdOff.holdOffTime, c.time) << c.line;
        EXPECT_EQ(s.statistics.useStatistics, c.stats) << c.line;
        EXPECT_EQ(s.statistics.statisticsFunction, c.function) << c.line;
        EXPECT_EQ(s.statistics.statisticsSamples, c.samples) << c.line;
    }
}

TEST(DataFileHeaderReadTest, LinesAreTakenByPosition)
{
    // The date: a third line without "#" reads as "Unknown".
    EXPECT_EQ(Read(WithLine(3, "Mon Jan 5"), 1).dateTime, "Unknown");
    EXPECT_EQ(Read(WithLine(3, "#"), 1).dateTime, "");

    // Waveform: five lines, the second not interpreted; the sixth is no header line.
    const std::string wave = kFirst + "# Period A\n# d\n# Input A: 0.50V, 50\xEA, DC, X1, Pos Filter: On\n"
                             "# Ext.arm: Chan B, Neg Dly: Time, 1 ms Ref.osc: External\n"
                             "# Hold off: Time, 1 s Statistics: Mean, 5\n";
    const Header h = Read(wave, 3);
    EXPECT_EQ(h.record.settings.function, 0);
    EXPECT_EQ(h.record.settings.inputA.triggerLevel, 0.5);
    EXPECT_EQ(h.record.settings.arming.delayTime, 1e-3);
    EXPECT_EQ(h.record.settings.misc.referenceOscillator, 1);
    EXPECT_EQ(h.record.settings.holdOff.useHoldOff, 0);

    // A free-running header two lines short reads its lines in their places; "\r\n" ends lines too.
    const Header shortHeader = Read(kFirst + "# Time Interval A, B\r\n# d\r\n# Measuring time: 1 ms, 1 s Single: On\r\n", 1);
    EXPECT_EQ(shortHeader.record.settings.function, 10);
    EXPECT_EQ(shortHeader.dateTime, "d");
    EXPECT_EQ(shortHeader.record.settings.pacingTime, 1.0);
}

TEST(DataFileTextTest, ReadingNumbersTimesAndSamples)
{
    struct { const char* text; bool ok; double seconds; } times[] = {
        {"100 us", true, 1e-4}, {"100us", true, 1e-4}, {"1.5\tms", true, 1.5e-3}, {"5", true, 5.0},
        {"0 s", true, 0.0}, {"123.456789 ns", true, 123.456789e-9}, {"-2 ps", true, -2e-12},
        {"5e1 ms", true, 0.05}, {"2 ks", false, 0}, {"1 ms x", false, 0}, {"abc", false, 0},
        {"", false, 0}, {"inf s", false, 0}, {"nan", false, 0},
    };
    for (const auto& c : times) {
        double value = 42.0;
        EXPECT_EQ(ParseTimeValue(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.seconds : 42.0) << c.text;
    }

    // Every line the writer makes reads back to the same numbers.
    for (double v : {0.1, 0.3333333333333333, -2.5e-300, 1e300, 4.9e-324, 1234567890123456.0, 1e-7}) {
        char line[kMaxSampleLine];
        const std::size_t n = FormatSampleLine(line, v, -v, true, true);
        double x = 0, y = 0;
        bool slope = false;
        ASSERT_TRUE(ParseSampleLine(std::string_view(line, n - 1), true, x, y, slope));
        EXPECT_EQ(x, v);
        EXPECT_EQ(y, -v);
        EXPECT_TRUE(slope);
    }

    // As "%lf %lf" and "%lf %lf %c" read them, with nothing but blanks after.
    struct { const char* line; bool wave; bool ok; double x, y; bool slope; } samples[] = {
        {"1 2", false, true, 1, 2, false}, {" \t1\t2 \t", false, true, 1, 2, false},
        {" \t1\t2 junk", false, false, 0, 0, false}, {"1 2 3", false, false, 0, 0, false},
        {"1 2 + ", true, true, 1, 2, true}, {"1 2 + 3", true, false, 0, 0, false},
        {"+1 -2", false, true, 1, -2, false}, {"1-2", false, true, 1, -2, false},
        {"0x1p3 0X.8", false, true, 8, 0.5, false}, {"1e-400 1e400", false, true, 0, HUGE_VAL, false},
        {"-1e-400 -1e999", false, true, -0.0, -HUGE_VAL, false}, {"0x 5", false, false, 0, 0, false},
        {"1,2", false, false, 0, 0, false}, {"1", false, false, 0, 0, false}, {"", false, false, 0, 0, false},
        {"# 1 2", false, false, 0, 0, false}, {"+-1 2", false, false, 0, 0, false},
        {"1 2 +", true, true, 1, 2, true}, {"1 2 -", true, true, 1, 2, false}, {"1 2x", true, true, 1, 2, false},
        {"1 2", true, false, 0, 0, false}, {"1 2  ", true, false, 0, 0, false},
    };
    for (const auto& c : samples) {
        double x = 0, y = 0;
        bool slope = false;
        ASSERT_EQ(ParseSampleLine(c.line, c.wave, x, y, slope), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(x, c.x) << c.line;
        EXPECT_EQ(y, c.y) << c.line;
        EXPECT_EQ(slope, c.slope) << c.line;
    }
    double nan = 0;
    const char* p = "nan";
    EXPECT_TRUE(ScanNumber(p, p + 3, nan));
    EXPECT_TRUE(std::isnan(nan));

    int count = 5;
    EXPECT_TRUE(ScanInteger(" +12abc", count));
    EXPECT_EQ(count, 12);
    EXPECT_FALSE(ScanInteger("99999999999", count));
    EXPECT_FALSE(ScanInteger("x", count));
    EXPECT_EQ(count, 12);
}

TEST(LineReaderTest, LineEndsAndPieces)
{
    const std::string text = "a\r\n\nb\rc\n" + std::string(LineReader::kMaxPiece + 3, 'x') + "\nlast\r";
    LineReader reader(text);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line))
        lines.emplace_back(line);
    const std::vector<std::string> expected = {
        "a", "", "b\rc", std::string(LineReader::kMaxPiece, 'x'), "xxx", "last"};
    EXPECT_EQ(lines, expected);
}
