// The counter settings file: every key in order, round trips, partial, foreign, damaged
// and mismatched files, the per-counter file and the ".usf" commands.

#include "CounterTestSupport.h"

#include "capture/FakeInstrument.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"
#include "platform/Version.h"

#include <QFile>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Every field away from its default, within every family's ranges.
void ChangeEverything(CounterModel& model)
{
    CounterSettings& s = model.Settings();
    s.function = 10;
    s.channel1 = 2;
    s.channel2 = 1;
    s.measurementTime = 0.25;
    s.single = 1;
    s.pacingTime = 1.5e-3;
    s.inputA = {0, 0, 1, -0.125, 1, 1, 1, 1};
    s.inputB = {0, 1, 1, 2.5, 1, 1, 0, 1};
    s.commonViaA = 1;
    s.arming = {1, 4, 1, 2, 3e-6, 77, 6, 1, 0.5};
    s.holdOff = {1, 2, 33, 4e-6};
    s.statistics = {1, 4, 1024};
    s.misc = {1234.5, 1, 2, true, false, 3, 2e-6, 1e-6, false, 10e6};
    s.prescaler = {true, 1.25e9};
    CaptureSettings& c = model.Capture();
    c.totalSamples = 1000;
    c.blocksNumber = 7;
    c.blockSize = 300;
    c.freeRunCalculated = 1;
    c.hiSpeed = 1;
    c.blockUpdate = 1;
    c.blockDelay = 0.75;
    c.repStartTime = 1e-6;
    c.repStopTime = 2e-3;
    c.repTimeStep = 5e-8;
    c.repSamples = 99;
    c.repCalculated = 4;
    c.repAutoStop = 0;
    c.waveAutoVolt = 0;
    c.waveAutoStop = 0;
    c.waveStartTime = 1e-7;
    c.waveStopTime = 0.02;
    c.waveTimeResolution = 4e-7;
    c.waveVoltResolution = 0.05;
    c.useBackup = 1;
    c.backupFolder = "/data/backups with blanks";
    c.rawTimestampSamples = 1024;
    c.totalizeSamples = 64;
}

bool SameCapture(const CaptureSettings& a, const CaptureSettings& b)
{
    return a.totalSamples == b.totalSamples && a.blocksNumber == b.blocksNumber && a.blockSize == b.blockSize
        && a.freeRunCalculated == b.freeRunCalculated && a.hiSpeed == b.hiSpeed && a.blockUpdate == b.blockUpdate
        && a.blockDelay == b.blockDelay && a.repStartTime == b.repStartTime && a.repStopTime == b.repStopTime
        && a.repTimeStep == b.repTimeStep && a.repSamples == b.repSamples && a.repCalculated == b.repCalculated
        && a.repAutoStop == b.repAutoStop && a.waveAutoVolt == b.waveAutoVolt && a.waveAutoStop == b.waveAutoStop
        && a.waveStartTime == b.waveStartTime && a.waveStopTime == b.waveStopTime
        && a.waveTimeResolution == b.waveTimeResolution && a.waveVoltResolution == b.waveVoltResolution
        && a.useBackup == b.useBackup && a.backupFolder == b.backupFolder
        && a.rawTimestampSamples == b.rawTimestampSamples && a.totalizeSamples == b.totalizeSamples;
}

class SettingsFile : public ::testing::Test {
protected:
    SettingsFolderScope folder;
    platform::ScriptedMessageBoxes boxes;
    std::string path = folder.Path("setup.usf");
};

} // namespace

TEST_F(SettingsFile, WritesEverySectionAndKeyInOrder)
{
    auto model = IdentifiedModel(4);
    ASSERT_TRUE(model->SaveSettingsFile(path));
    const std::string text = FileText(path);
    const char* const expected[] = {
        "[GENERAL]", "Counter Type=RT21", "Moduscan version=",
        "[Basic Settings]", "Function=0", "Channel 1=1", "Channel 2=2", "Measurement Time=1.000000e-04",
        "Single mode=0", "Pacing Time=0.000000e+00",
        "[Channel A]", "Auto Trigger=1", "Auto Trigger Once=1", "Filter=0", "Trigger Level=0.000000e+00", "Slope=0",
        "Impedance=0", "Coupling=0", "Attenuation=0",
        "[Channel B]", "Auto Trigger=1", "Auto Trigger Once=1", "Filter=0", "Trigger Level=0.000000e+00", "Slope=0",
        "Impedance=0", "Coupling=1", "Attenuation=0", "Common Mode=0",
        "[Extermal Arming]", "Use Arming=0", "Channel=2", "Slope=0", "Delay Mode=0", "Delay Time=1.000000e-04",
        "Delay Count=100", "StopSource=2", "StopSlope=0", "StopTime=1.000000e+00",
        "[Hold Off]", "Use Hold Off=0", "Mode=1", "Off Time=1.000000e-04", "Off Count=100",
        "[Statistics]", "Use Statistics=0", "Function=0", "Size=128",
        "[Misc Counter Settings]", "Frequency=1.000000e+02", "Oscillator=2", "SmartFreqMode=0", "SmartTint=0",
        "IpolCalib=1", "OutputMode=0", "PulsePeriod=1.000000e-07", "PulseWidth=5.000000e-08", "TieAuto=1",
        "TieFreq=1.000000e+00",
        "[HF Prescaler]", "Acquisition=0", "Frequency Center=5.000000e+08",
        "[FreeRun]", "Samples Number=512", "Blocks Number=1", "Block Size=128", "Calculated=2", "HiSpeed=0",
        "Block Update=0", "Delay=0.000000e+00",
        "[Repetitive]", "Start Time=0.000000e+00", "Stop Time=1.000000e-04", "Time Step=1.000000e-07",
        "Samples Number=512", "Calculated=0", "Auto Stop=1",
        "[WaveForm]", "Auto Volt=1", "AutoStop=1", "StartTime=0.000000e+00", "StopTime=1.000000e-01",
        "TimeRes=1.000000e-07", "VoltRes=1.000000e-01",
        "[Misc Capture Settings]", "Use Backup=0", "File Name=",
        "[Raw TimeStamp]", "Samples=128",
        "[Totalize]", "Samples=32"};
    std::size_t at = 0;
    for (const char* line : expected) {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at;
        at = found + std::strlen(line);
    }
    EXPECT_NE(text.find("Moduscan version=" + platform::ProgramVersion() + "\r\n"), std::string::npos);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SettingsFile, RoundTripRestoresEveryField)
{
    for (int family = 0; family <= 4; ++family) {
        SCOPED_TRACE(family);
        auto source = IdentifiedModel(family);
        ChangeEverything(*source);
        ASSERT_TRUE(source->SaveSettingsFile(path));
        auto target = IdentifiedModel(family);
        ASSERT_TRUE(target->LoadSettingsFile(path));
        EXPECT_EQ(target->Settings(), source->Settings());
        EXPECT_TRUE(SameCapture(target->Capture(), source->Capture()));
        // Saving again over the file keeps one key per field.
        ASSERT_TRUE(target->SaveSettingsFile(path));
        EXPECT_EQ(platform::GetPrivateProfileKeys("Basic Settings", path).size(), 6u);
        QFile::remove(QString::fromStdString(path));
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SettingsFile, PartialAndMalformedValues)
{
    auto model = IdentifiedModel(0);
    model->Settings().inputA.filter = 1;
    model->Settings().pacingTime = 0.5;
    model->Capture().backupFolder = "/kept";
    WriteText(path,
              "[general]\ncounter type=RT10\n"
              "[Basic Settings]\nSingle mode=2\nMeasurement Time= 2.5e-003 \nChannel 1=abc\nFunction=+3xyz\n"
              "Pacing Time=\n"
              "[Channel A]\nSlope=1\n"   // no "Filter": kept
              "[Channel B]\nTrigger Level=nan\nAttenuation=99999999999\n"
              "[Hold Off]\nMode=-2\n"
              "[Misc Capture Settings]\nFile Name=\n"
              "[Raw TimeStamp]\nSamples=-1\n");
    ASSERT_TRUE(model->LoadSettingsFile(path));
    const CounterSettings& s = model->Settings();
    EXPECT_EQ(s.single, 0);                      // only exactly 1 is true
    EXPECT_DOUBLE_EQ(s.measurementTime, 2.5e-3);
    EXPECT_EQ(s.channel1, 0);                    // malformed number
    EXPECT_EQ(s.function, 3);
    EXPECT_DOUBLE_EQ(s.pacingTime, 0.5);         // empty value: unchanged
    EXPECT_EQ(s.inputA.filter, 1);               // missing key: unchanged
    EXPECT_EQ(s.inputA.slope, 1);
    EXPECT_EQ(s.inputB.triggerLevel, 0.0);       // not a number
    EXPECT_EQ(s.inputB.attenuation, INT_MAX);    // saturated, not wrapped
    EXPECT_EQ(s.holdOff.holdOffMode, -2);        // choices are not range-checked at load
    EXPECT_EQ(model->Capture().backupFolder, "/kept");
    EXPECT_EQ(model->Capture().rawTimestampSamples, 4u * (model->MaxSamples() / 4));   // the dialog's maximum
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SettingsFile, ForeignDamagedAndMismatchedFilesChangeNothing)
{
    auto model = IdentifiedModel(4);
    ChangeEverything(*model);
    const CounterSettings before = model->Settings();
    const std::vector<std::pair<const char*, std::string>> files = {
        {"missing file", ""},
        {"no type tag", "[Basic Settings]\r\nFunction=5\r\n"},
        {"empty type tag", "[GENERAL]\r\nCounter Type=\r\n[Basic Settings]\r\nFunction=5\r\n"},
        {"binary garbage", std::string("\x00\xff[GENERAL\x00]\n=\n\n[[]]\nCounter Type\n", 32)},
        {"another program", "[Settings]\nkey=value\nCounter Type=RT21\n"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        QFile::remove(QString::fromStdString(path));
        if (!text.empty())
            WriteText(path, text);
        EXPECT_FALSE(model->LoadSettingsFile(path));
        EXPECT_EQ(model->Settings(), before);
    }
    EXPECT_TRUE(boxes.Boxes().empty());

    auto rt20 = IdentifiedModel(3);
    ASSERT_TRUE(rt20->SaveSettingsFile(path));
    EXPECT_FALSE(model->LoadSettingsFile(path));
    EXPECT_EQ(model->Settings(), before);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Moduscan: File Error");
    EXPECT_EQ(boxes.Boxes()[0].text, "File contains settings for RT20\nbut Moduscan is connected to RT-21");
    EXPECT_EQ(boxes.Boxes()[0].icon, platform::BoxIcon::Error);
}

TEST_F(SettingsFile, TruncatedFileLoadsWhatItHoldsAndNoMore)
{
    auto source = IdentifiedModel(4);
    ChangeEverything(*source);
    ASSERT_TRUE(source->SaveSettingsFile(path));
    const std::string full = FileText(path);
    const std::size_t cut = full.find("[Hold Off]") + 14;   // inside "Use Hold Off"
    WriteText(path, full.substr(0, cut));
    auto target = IdentifiedModel(4);
    ASSERT_TRUE(target->LoadSettingsFile(path));
    EXPECT_EQ(target->Settings().arming.stopTime, 0.5);          // before the cut
    EXPECT_EQ(target->Settings().holdOff.holdOffMode, 1);        // after it: defaults kept
    EXPECT_EQ(target->Capture().blockSize, 128u);
}

TEST_F(SettingsFile, UnwritablePathShowsCantOpen)
{
    auto model = IdentifiedModel(4);
    const std::string bad = folder.Path("no such folder/x.usf");
    EXPECT_FALSE(model->SaveSettingsFile(bad));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Moduscan: File Error");
    EXPECT_EQ(boxes.Boxes()[0].text, "Can't open file " + bad);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(bad)));
}

TEST_F(SettingsFile, UserSettingsCommands)
{
    auto model = IdentifiedModel(1);
    CurrentCounter = model.get();
    EXPECT_EQ(WithUsfExtension("setup"), "setup.usf");
    EXPECT_EQ(WithUsfExtension("setup.usf"), "setup.usf");
    EXPECT_EQ(WithUsfExtension("SETUP.USF"), "SETUP.USF");
    EXPECT_EQ(WithUsfExtension("setup.txt"), "setup.txt.usf");

    const std::string folderPath = UserSettingsFolder();
    EXPECT_EQ(folderPath, folder.Path("UserSettings"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folderPath)));

    const std::string chosen = folderPath + "/setup";
    model->Settings().function = 4;
    ASSERT_TRUE(SaveUserSettingsFile(chosen));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(chosen + ".usf")));
    model->Settings().function = 5;
    ASSERT_TRUE(SaveUserSettingsFile(chosen + ".usf"));   // overwrites, no second extension
    EXPECT_FALSE(QFile::exists(QString::fromStdString(chosen + ".usf.usf")));

    model->Settings().function = 0;
    ASSERT_TRUE(LoadUserSettingsFile(chosen + ".usf"));
    EXPECT_EQ(model->Settings().function, 5);

    EXPECT_FALSE(LoadUserSettingsFile(folderPath + "/missing.usf"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Can't open file " + folderPath + "/missing.usf");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Moduscan: File Error");
    CurrentCounter = nullptr;
    EXPECT_FALSE(SaveUserSettingsFile(chosen));
}

TEST_F(SettingsFile, PerCounterFileAndLoadDefaults)
{
    FakeInstrument io;
    CurrentInterfaceScope scope{&io};
    auto model = IdentifiedModel(0);
    EXPECT_EQ(PerCounterSettingsPath("RT10"), folder.Path("RT10.dat"));
    EXPECT_EQ(PerCounterSettingsPath(""), "");

    // Connection without a file: the settings stay, the counter is programmed.
    model->ConnectAndSend(true);
    EXPECT_EQ(io.Commands().front(), "*RST; *PSC 0; *CLS; *ESE 1");

    model->Settings().measurementTime = 0.125;
    model->Settings().inputB.coupling = 0;
    ASSERT_TRUE(SaveCounterSettingsFile(*model));
    auto next = IdentifiedModel(0);
    next->Settings().holdOff.holdOffTime = 1e-3;
    next->ConnectAndSend(true);
    EXPECT_EQ(next->SavedSettings().holdOff.holdOffTime, 1e-3);
    EXPECT_EQ(next->Settings().inputB.coupling, 0);
    EXPECT_TRUE(io.Sent(":ACQ:APER 0.125"));

    // "&Load &Defaults": No changes nothing; Yes resets, saves and programs.
    CurrentCounter = next.get();
    boxes.Answer(platform::BoxAnswer::No);
    EXPECT_FALSE(LoadDefaultSettings());
    EXPECT_EQ(next->Settings().inputB.coupling, 0);
    boxes.Answer(platform::BoxAnswer::Yes);
    io.ClearLog();
    EXPECT_TRUE(LoadDefaultSettings());
    CurrentCounter = nullptr;
    EXPECT_EQ(next->Settings().inputB.coupling, 1);
    EXPECT_EQ(io.Commands().front(), "*RST; *PSC 0; *CLS; *ESE 1");
    EXPECT_EQ(platform::GetPrivateProfileString("Channel B", "Coupling", "", folder.Path("RT10.dat")), "1");
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Are you sure you want to set counter settings to default?");
    EXPECT_EQ(boxes.Boxes()[0].buttons, platform::BoxButtons::YesNo);
    EXPECT_EQ(boxes.Boxes()[0].icon, platform::BoxIcon::Question);
}
