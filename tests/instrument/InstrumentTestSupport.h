#pragma once
// Shared by the instrument tests: where the build put its libraries, a temporary folder
// for the profile and the bus markers, a scripted instrument and a window that counts
// the messages posted to it.

#include "instrument/InstrumentInterface.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

std::string BinFolder();            // MODUSCAN_TEST_BIN, else the test executable's folder
std::string SimVisaPath();          // the VISA stand-in library
std::string PartialVisaPath();      // the library lacking viFlush
bool FileExists(const std::string& path);

// The VISA stand-in's test entry points, through a dlopen of its own (kept): its
// configuration (MODUSCAN_SIM syntax; false when refused or not built) and the messages
// a device received, one a line.
bool ConfigureSimVisa(const std::string& text);
std::string SimVisaCommandLog(int device);

// Records what is posted to it.
class MessageRecorder : public platform::MessageTarget {
public:
    struct Posted {
        unsigned msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Posted> messages;
    // Serves this thread's queue until no message arrived for a short while.
    void Drain();

protected:
    LRESULT HandleMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
};

// An instrument that answers queries from a table and records every command.
class ScriptedInstrument : public InstrumentInterface {
public:
    std::map<std::string, std::string> replies;
    std::vector<std::string> commands;
    std::vector<int> readLengths;

    void WriteData(const char* data, int length) override { commands.emplace_back(data, length); }
    void Write(const char* command) override { commands.emplace_back(command); }
    void Read(char* buffer, int* count, int maxLength) override;
    void EnableServiceRequest() override {}
    bool WaitServiceRequest() override { return false; }
    void Pause(int) override {}
    void CloseDevice() override {}
    const char* VendorName() const override { return "Scripted"; }
    bool Initialize() override { return true; }
    void Shutdown() override {}
    void SetTimeout(int milliseconds) override { timeout_ = milliseconds; }
    bool CheckStatus(int) override { return false; }
};

} // namespace testsupport
