#include "InstrumentTestSupport.h"

#include "instrument/VisaLibrary.h"
#include "platform/BusMarker.h"
#include "platform/Profile.h"
#include "sim/visa/SimVisaTestApi.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace testsupport {

std::string BinFolder()
{
    if (const char* bin = std::getenv("MODUSCAN_TEST_BIN"); bin && *bin)
        return bin;
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : exe.parent_path().string();
}

std::string SimVisaPath() { return BinFolder() + "/libmoduscan-sim-visa.so"; }
std::string PartialVisaPath() { return BinFolder() + "/libmoduscan-test-partial-visa.so"; }

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

namespace {
template <class F>
F SimVisaEntry(const char* name)
{
    static void* handle = dlopen(SimVisaPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}
} // namespace

bool ConfigureSimVisa(const std::string& text)
{
    auto configure = SimVisaEntry<ModuscanSimConfigureFn>("moduscan_sim_configure");
    return configure && configure(text.c_str()) == 0;
}

std::string SimVisaCommandLog(int device)
{
    auto log = SimVisaEntry<ModuscanSimCommandLogFn>("moduscan_sim_command_log");
    const int length = log ? log(device, nullptr, 0) : -1;
    if (length < 0)
        return "";
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int now = log(device, text.data(), static_cast<unsigned>(text.size()));
    text.resize(static_cast<std::size_t>(std::clamp(now, 0, length)));
    return text;
}

void MessageRecorder::Drain()
{
    for (int quiet = 0; quiet < 5; ++quiet) {
        std::size_t before = messages.size();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (messages.size() != before)
            quiet = 0;
    }
}

LRESULT MessageRecorder::HandleMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    messages.push_back({msg, wParam, lParam});
    return 0;
}

void ScriptedInstrument::Read(char* buffer, int* count, int maxLength)
{
    readLengths.push_back(maxLength);
    std::string reply;
    if (!commands.empty()) {
        auto found = replies.find(commands.back());
        if (found != replies.end())
            reply = found->second;
    }
    // As a real interface does: at most maxLength bytes, the last one becomes NUL.
    std::size_t n = std::min(reply.size(), static_cast<std::size_t>(maxLength));
    std::memcpy(buffer, reply.data(), n);
    buffer[n > 0 ? n - 1 : 0] = '\0';
    if (count)
        *count = static_cast<int>(n);
}

namespace {

// Before any test: a private profile and marker folder, and the process-wide VISA
// library pointed at the stand-in through its override.
class InstrumentEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        folder_ = std::make_unique<QTemporaryDir>();
        std::string path = folder_->path().toStdString();
        platform::Profile::SetFileForTesting(path + "/profile.ini");
        platform::BusMarker::SetFolderForTesting(path + "/markers");
        QDir().mkpath(QString::fromStdString(path + "/markers"));
        ::setenv(VisaLibrary::kOverrideVariable, SimVisaPath().c_str(), 1);
    }
    void TearDown() override
    {
        platform::BusMarker::SetFolderForTesting("");
        platform::Profile::SetFileForTesting("");
        folder_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new InstrumentEnvironment);

} // namespace

} // namespace testsupport
