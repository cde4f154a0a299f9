#pragma once
// A counter on the virtual counter of libmoduscan-sim-visa.so, reached through the real
// VISA loader, UsbInterface and InterfaceManager, with scripted message boxes, a profile,
// bus-marker folder and settings folder of the test's own, and the counter's command log.
//
// LoadSimulator(config) first; then either Connect(config) for the whole connection flow
// or Identify() for a bare identification with a ForwardingInterface current.

#include "capture/CounterConnection.h"
#include "counter/CounterModel.h"
#include "counter/CounterSettingsFile.h"
#include "instrument/InstrumentInterface.h"
#include "instrument/InterfaceManager.h"
#include "platform/BusMarker.h"
#include "platform/DynamicLibrary.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "sim/visa/SimVisaTestApi.h"
#include "support/ForwardingInterface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class SimCounterFixture : public ::testing::Test {
protected:
    // In MODUSCAN_TEST_BIN (set by the test mains), else beside the test executable.
    static std::string SimVisaPath()
    {
        const char* bin = std::getenv("MODUSCAN_TEST_BIN");
        const std::string folder =
            bin && *bin ? bin : std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        return folder + "/libmoduscan-sim-visa.so";
    }

    // Loads the stand-in, points the program at it and the test's own folders, and
    // configures it with config (MODUSCAN_SIM syntax).
    void LoadSimulator(const std::string& config)
    {
        ASSERT_TRUE(dir.isValid());
        const std::string path = SimVisaPath();
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        setenv("MODUSCAN_VISA_LIBRARY", path.c_str(), 1);
        platform::Profile::SetFileForTesting(dir.filePath("profile.ini").toStdString());
        ASSERT_TRUE(QDir().mkpath(dir.filePath("markers")));
        platform::BusMarker::SetFolderForTesting(dir.filePath("markers").toStdString());
        SetCounterSettingsFolder(dir.filePath("settings").toStdString());
        ASSERT_TRUE(sim.Load(path)) << sim.LastError();
        const auto configure = sim.Function<ModuscanSimConfigureFn>("moduscan_sim_configure");
        commandLog_ = sim.Function<ModuscanSimCommandLogFn>("moduscan_sim_command_log");
        clearLog_ = sim.Function<ModuscanSimClearCommandLogFn>("moduscan_sim_clear_command_log");
        ASSERT_TRUE(configure && commandLog_ && clearLog_);
        ASSERT_EQ(configure(config.c_str()), 0) << config;
    }

    // LoadSimulator, then ConnectCounter (the program's whole flow), then an empty log. The
    // settings send of the first capture is complete, as on a counter whose state the
    // program does not know (with onlyWhatChanged set: as the program leaves it).
    void Connect(const std::string& config)
    {
        ASSERT_NO_FATAL_FAILURE(LoadSimulator(config));
        ASSERT_TRUE(ConnectCounter(manager)) << (boxes.Boxes().empty() ? "" : boxes.Boxes()[0].text);
        ASSERT_NE(CurrentCounter, nullptr);
        ClearLog();
        if (!onlyWhatChanged)
            Session().ForgetSettings();
    }

    // Opens the first USB device and identifies the counter (nothing programmed), with
    // forward current: no pauses between commands, every command written recorded.
    void Identify()
    {
        ASSERT_TRUE(manager.CreateInterfaces());
        manager.SetInterfaceTimeout(InterfaceManager::kUsb, 1000);   // as the connection gives it
        ASSERT_TRUE(manager.AcquireUsbLock());
        ASSERT_TRUE(manager.OpenFirstUsb());
        usb_ = CurrentInterface;
        forward = std::make_unique<ForwardingInterface>(usb_);
        CurrentInterface = forward.get();
        ASSERT_TRUE(IdentifyCounter());
        ASSERT_NE(CurrentCounter, nullptr);
    }

    // DisconnectCounter on the device itself (saveSettings: the per-counter file too).
    void Disconnect(bool saveSettings)
    {
        if (forward && CurrentInterface == forward.get())
            CurrentInterface = usb_;
        DisconnectCounter(manager, saveSettings);
        forward.reset();
        usb_ = nullptr;
    }

    void TearDown() override
    {
        Disconnect(false);
        manager.DestroyInterfaces();
        SetCounterSettingsFolder("");
        platform::BusMarker::SetFolderForTesting("");
        platform::Profile::SetFileForTesting("");
    }

    CounterModel& Model() { return *CurrentCounter; }

    // The messages the counter received since the last ClearLog but the pacing queries
    // ("*OPC?" alone, which the program sends after settings where it sent pauses before).
    std::vector<std::string> Log()
    {
        std::vector<std::string> lines = FullLog();
        lines.erase(std::remove(lines.begin(), lines.end(), std::string("*OPC?")), lines.end());
        return lines;
    }

    // Every message the counter received since the last ClearLog, one per line.
    std::vector<std::string> FullLog()
    {
        std::string text;
        for (int length = commandLog_(0, nullptr, 0); length >= 0;) {
            text.assign(static_cast<std::size_t>(length) + 1, '\0');
            const int now = commandLog_(0, text.data(), static_cast<unsigned>(text.size()));
            if (now <= length) {
                text.resize(static_cast<std::size_t>(std::max(now, 0)));
                break;
            }
            length = now;   // grew meanwhile
        }
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The log from the first line equal to first (inclusive) to its end; empty when absent.
    std::vector<std::string> LogFrom(const std::string& first)
    {
        std::vector<std::string> log = Log();
        auto it = std::find(log.begin(), log.end(), first);
        return std::vector<std::string>(it, log.end());
    }

    // Whether a received message starts with prefix.
    bool Received(const std::string& prefix)
    {
        const std::vector<std::string> log = Log();
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    void ClearLog() { clearLog_(0); }

    // The counter's reply to query, through the current interface.
    std::string Ask(const char* query)
    {
        CurrentInterface->Write(query);
        char reply[256] = {};
        int count = 0;
        CurrentInterface->Read(reply, &count, sizeof reply);
        return reply;
    }
    // The reply read as a number (a failure when it is none).
    double AskNumber(const char* query)
    {
        double value = -12345.0;
        EXPECT_TRUE(ParseReplyValue(Ask(query), value)) << query;
        return value;
    }

    bool onlyWhatChanged = false;   // Connect leaves the program's record of the send
    QTemporaryDir dir;
    platform::DynamicLibrary sim;
    platform::ScriptedMessageBoxes boxes;
    InterfaceManager manager;
    std::unique_ptr<ForwardingInterface> forward;   // current after Identify

private:
    InstrumentInterface* usb_ = nullptr;
    ModuscanSimCommandLogFn commandLog_ = nullptr;
    ModuscanSimClearCommandLogFn clearLog_ = nullptr;
};
