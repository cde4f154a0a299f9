#include "InstrumentTestSupport.h"

#include "instrument/InterfaceManager.h"
#include "instrument/VisaLibrary.h"
#include "platform/BusMarker.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::BoxButtons;
using platform::BoxIcon;
using testsupport::FileExists;
using testsupport::SimVisaPath;

// A GPIB board with instruments at some addresses; records what is done to it.
class TestGpib : public GpibInterface {
public:
    explicit TestGpib(std::map<int, std::string> devices = {}, std::vector<std::string>* log = nullptr)
        : devices_(std::move(devices)), log_(log)
    {
    }
    ~TestGpib() override { Note("deleted"); }

    bool OpenDevice(int address) override
    {
        opened.push_back(address);
        open_ = devices_.count(address) ? address : 0;
        return open_ != 0;
    }
    void CloseDevice() override
    {
        if (open_)
            closed.push_back(open_);
        open_ = 0;
    }
    void Write(const char* command) override { last_ = command; }
    void WriteData(const char* data, int length) override { last_.assign(data, length); }
    void Read(char* buffer, int* count, int maxLength) override
    {
        std::string reply = (open_ && last_ == "*IDN?") ? devices_[open_] : "";
        std::size_t n = std::min(reply.size(), static_cast<std::size_t>(maxLength - 1));
        reply.copy(buffer, n);
        buffer[n] = '\0';
        if (count)
            *count = static_cast<int>(n);
    }
    void EnableServiceRequest() override {}
    bool WaitServiceRequest() override { return false; }
    const char* VendorName() const override { return "Test GPIB"; }
    bool Initialize() override
    {
        Note("initialize");
        return GpibInterface::Initialize();
    }
    void Shutdown() override
    {
        Note("shutdown");
        CloseDevice();
    }
    void SetTimeout(int milliseconds) override { timeout_ = milliseconds; }
    bool CheckStatus(int status) override
    {
        if (status == 0)
            return false;
        ReportError("bus error");
        return true;
    }

    std::vector<int> opened;
    std::vector<int> closed;

private:
    void Note(const char* what)
    {
        if (log_)
            log_->push_back(what);
    }
    std::map<int, std::string> devices_;
    std::vector<std::string>* log_;
    std::string last_;
    int open_ = 0;
};

// Another running copy of the program, as far as the markers are concerned.
bool OtherCopyCanTake(const char* name)
{
    platform::BusMarker other(name);
    return other.Acquire();
}

TEST(GpibInterface, SearchOpensEachAnsweringAddressAndUpperCasesItsIdentification)
{
    TestGpib board({{5, "veltrane,rt-21,1,1"}, {12, "acme,dmm,2,2"}});
    ASSERT_TRUE(board.Initialize());
    EXPECT_EQ(board.Timeout(), 1000);
    std::vector<GpibDeviceRecord> found(3);
    board.FindDevices(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].address, 5);
    EXPECT_STREQ(found[0].identification, "VELTRANE,RT-21,1,1");
    EXPECT_EQ(found[1].address, 12);
    EXPECT_STREQ(found[1].identification, "ACME,DMM,2,2");
    EXPECT_EQ(board.opened.size(), 30u);
    EXPECT_EQ(board.closed, (std::vector<int>{5, 12}));

    board.opened.clear();
    EXPECT_TRUE(board.OpenFirstDevice());
    EXPECT_EQ(board.opened, (std::vector<int>{1, 2, 3, 4, 5}));
}

class InterfaceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        haveSim_ = FileExists(SimVisaPath()) && visa_.LoadPath(SimVisaPath());
    }
    void TearDown() override { EXPECT_EQ(CurrentInterface, nullptr); }

    // A manager with one test GPIB board and, when the stand-in exists, USB over it.
    std::unique_ptr<InterfaceManager> Manager(std::map<int, std::string> gpibDevices = {{5, "VELTRANE,RT-20,1,1"}, {12, "X"}})
    {
        std::vector<InterfaceManager::GpibFactory> gpib{
            [this, gpibDevices] {
                auto board = std::make_unique<TestGpib>(gpibDevices);
                board_ = board.get();
                return std::unique_ptr<GpibInterface>(std::move(board));
            }};
        InterfaceManager::UsbFactory usb;
        if (haveSim_)
            usb = [this] { return std::make_unique<UsbInterface>(visa_); };
        return std::make_unique<InterfaceManager>(std::move(gpib), std::move(usb));
    }

    VisaLibrary visa_;
    bool haveSim_ = false;
    TestGpib* board_ = nullptr;
    platform::ScriptedMessageBoxes boxes_;
};

TEST_F(InterfaceManagerTest, GpibImplementationsAreTriedInOrderAndFailedOnesReplaced)
{
    std::vector<std::string> log;
    int created = 0;
    std::vector<InterfaceManager::GpibFactory> gpib{
        [&]() -> std::unique_ptr<GpibInterface> { log.push_back("first: library missing"); return nullptr; },
        [&]() -> std::unique_ptr<GpibInterface> {
            ++created;
            return std::make_unique<TestGpib>(std::map<int, std::string>{{3, "X"}}, &log);
        }};
    InterfaceManager manager(std::move(gpib), nullptr);
    ASSERT_TRUE(manager.CreateInterfaces());
    GpibInterface* first = manager.Gpib();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.Usb(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first: library missing", "initialize"}));

    ASSERT_TRUE(manager.CreateInterfaces());
    EXPECT_EQ(manager.Gpib(), first) << "an interface that has not failed stays";
    EXPECT_EQ(created, 1);

    ASSERT_TRUE(manager.OpenGpib(3));
    first->CheckStatus(1);
    EXPECT_TRUE(manager.CurrentHasFailed());
    ASSERT_TRUE(manager.CreateInterfaces());
    EXPECT_EQ(created, 2) << "a failed interface is replaced";
    EXPECT_EQ(CurrentInterface, nullptr) << "the failed interface was the current one";
    EXPECT_FALSE(manager.Gpib()->HasFailed());
    manager.DestroyInterfaces();
    EXPECT_EQ(manager.Gpib(), nullptr);
}

TEST_F(InterfaceManagerTest, NothingUsableCreatesNothing)
{
    std::vector<InterfaceManager::GpibFactory> gpib{[] { return std::unique_ptr<GpibInterface>(); }};
    InterfaceManager manager(std::move(gpib), [] { return std::unique_ptr<UsbInterface>(); });
    EXPECT_FALSE(manager.CreateInterfaces());
    EXPECT_STREQ(manager.InterfaceVendor(1), "");
    EXPECT_STREQ(manager.InterfaceVendor(2), "");
    EXPECT_FALSE(manager.OpenGpib(5));
    EXPECT_FALSE(manager.OpenFirstUsb());
    EXPECT_EQ(manager.CurrentKind(), 0);
    EXPECT_FALSE(manager.CurrentHasFailed());
}

TEST_F(InterfaceManagerTest, OpeningSetsTheCurrentInterfaceAndItsKind)
{
    auto manager = Manager();
    ASSERT_TRUE(manager->CreateInterfaces());
    EXPECT_EQ(manager->CurrentKind(), 0);
    EXPECT_STREQ(manager->InterfaceVendor(1), "Test GPIB");

    ASSERT_TRUE(manager->OpenGpib(5));
    EXPECT_EQ(CurrentInterface, manager->Gpib());
    EXPECT_EQ(manager->CurrentKind(), 1);

    // A second open closes the first device; an address that does not answer leaves
    // nothing open.
    EXPECT_FALSE(manager->OpenGpib(7));
    EXPECT_EQ(board_->closed, std::vector<int>{5});
    EXPECT_EQ(CurrentInterface, nullptr);
    EXPECT_EQ(manager->CurrentKind(), 0);

    ASSERT_TRUE(manager->OpenGpib(12));
    manager->CloseCurrent();
    EXPECT_EQ(board_->closed, (std::vector<int>{5, 12}));
    EXPECT_EQ(CurrentInterface, nullptr);
    EXPECT_EQ(manager->CurrentKind(), 0);
}

TEST_F(InterfaceManagerTest, TimeoutGoesToTheInterfaceOfThatKind)
{
    auto manager = Manager();
    ASSERT_TRUE(manager->CreateInterfaces());
    manager->SetInterfaceTimeout(1, 10000);
    EXPECT_EQ(manager->Gpib()->Timeout(), 10000);
    manager->SetInterfaceTimeout(3, 5);   // no such kind
    EXPECT_EQ(manager->Gpib()->Timeout(), 10000);
    if (!haveSim_)
        GTEST_SKIP() << "VISA stand-in not built: " << SimVisaPath();
    manager->SetInterfaceTimeout(2, 100000);
    EXPECT_EQ(manager->Usb()->Timeout(), 100000);
    EXPECT_EQ(manager->Gpib()->Timeout(), 10000);
    EXPECT_STREQ(manager->InterfaceVendor(2), "USB");
}

TEST_F(InterfaceManagerTest, BusyMarkerOfAnotherCopyRefusesThatBusOnly)
{
    auto manager = Manager();
    platform::BusMarker otherCopy(InterfaceManager::kUsbMarkerName);
    ASSERT_TRUE(otherCopy.Acquire());

    EXPECT_FALSE(manager->AcquireUsbLock());
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    platform::BoxRequest box = boxes_.Boxes()[0];
    EXPECT_EQ(box.caption, "Moduscan: Interface is busy");
    EXPECT_EQ(box.text, "USB interface is occupied by another instance of Moduscan");
    EXPECT_EQ(box.icon, BoxIcon::Information);
    EXPECT_EQ(box.buttons, BoxButtons::Ok);

    EXPECT_TRUE(manager->AcquireGpibLock());
    EXPECT_TRUE(manager->AcquireGpibLock()) << "already held";
    EXPECT_FALSE(OtherCopyCanTake(InterfaceManager::kGpibMarkerName));
    EXPECT_EQ(boxes_.Boxes().size(), 1u);

    // A refused marker is asked again next time (and refused again while taken).
    EXPECT_FALSE(manager->AcquireUsbLock());
    EXPECT_EQ(boxes_.Boxes().size(), 2u);
    otherCopy.Release();
    EXPECT_TRUE(manager->AcquireUsbLock());
    EXPECT_FALSE(OtherCopyCanTake(InterfaceManager::kUsbMarkerName));

    manager->ReleaseUsbLock();
    EXPECT_TRUE(OtherCopyCanTake(InterfaceManager::kUsbMarkerName));
    EXPECT_FALSE(OtherCopyCanTake(InterfaceManager::kGpibMarkerName));
    manager->ReleaseLocks();
    EXPECT_TRUE(OtherCopyCanTake(InterfaceManager::kGpibMarkerName));
}

TEST_F(InterfaceManagerTest, GpibRefusedByAnotherCopy)
{
    auto manager = Manager();
    platform::BusMarker otherCopy(InterfaceManager::kGpibMarkerName);
    ASSERT_TRUE(otherCopy.Acquire());
    EXPECT_FALSE(manager->AcquireGpibLock());
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].text, "GPIB interface is occupied by another instance of Moduscan");
    EXPECT_EQ(boxes_.Boxes()[0].caption, "Moduscan: Interface is busy");
}

// A marker that cannot be made is told as what it is, not as another copy's lock.
TEST_F(InterfaceManagerTest, MarkerThatCannotBeMadeIsReportedWithItsPathAndError)
{
    struct Case {
        const char* bus;
        const char* marker;
        bool (InterfaceManager::*acquire)();
    } cases[] = {{"GPIB", InterfaceManager::kGpibMarkerName, &InterfaceManager::AcquireGpibLock},
                 {"USB", InterfaceManager::kUsbMarkerName, &InterfaceManager::AcquireUsbLock}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus);
        boxes_.Clear();
        const std::string path = platform::BusMarker::Folder() + "/" + c.marker;
        std::filesystem::remove(path);   // the file an earlier holder left
        ASSERT_TRUE(std::filesystem::create_directory(path)) << path;
        auto manager = Manager();
        EXPECT_FALSE(((*manager).*c.acquire)());
        std::filesystem::remove(path);
        ASSERT_EQ(boxes_.Boxes().size(), 1u);
        const platform::BoxRequest box = boxes_.Boxes()[0];
        EXPECT_EQ(box.caption, "Moduscan: Interface marker error");
        EXPECT_EQ(box.text, std::string(c.bus) + " busy marker cannot be made: " + path + ": Is a directory");
        EXPECT_EQ(box.icon, BoxIcon::Error);
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_TRUE(((*manager).*c.acquire)()) << "made once the path is free";
        manager->ReleaseLocks();
    }
}

TEST_F(InterfaceManagerTest, MarkersFollowTheBusInUse)
{
    auto manager = Manager();
    ASSERT_TRUE(manager->CreateInterfaces());
    ASSERT_TRUE(manager->AcquireGpibLock());
    ASSERT_TRUE(manager->OpenGpib(5));
    ASSERT_TRUE(manager->OpenGpib(12));
    EXPECT_FALSE(OtherCopyCanTake(InterfaceManager::kGpibMarkerName))
        << "moving to another address keeps the bus guarded";

    manager->CloseCurrent();
    EXPECT_TRUE(OtherCopyCanTake(InterfaceManager::kGpibMarkerName));

    if (!haveSim_)
        GTEST_SKIP() << "VISA stand-in not built: " << SimVisaPath();
    ASSERT_TRUE(manager->AcquireGpibLock());
    ASSERT_TRUE(manager->OpenGpib(5));
    ASSERT_TRUE(manager->AcquireUsbLock());
    ASSERT_TRUE(manager->OpenFirstUsb());
    EXPECT_EQ(manager->CurrentKind(), 2);
    EXPECT_EQ(CurrentInterface, manager->Usb());
    EXPECT_EQ(board_->closed.back(), 5) << "the GPIB device was closed";
    EXPECT_TRUE(OtherCopyCanTake(InterfaceManager::kGpibMarkerName)) << "the bus left is free";
    EXPECT_FALSE(OtherCopyCanTake(InterfaceManager::kUsbMarkerName));

    manager->DestroyInterfaces();
    EXPECT_EQ(CurrentInterface, nullptr);
    EXPECT_EQ(manager->Usb(), nullptr);
    EXPECT_TRUE(OtherCopyCanTake(InterfaceManager::kUsbMarkerName));
}

TEST_F(InterfaceManagerTest, FailedCurrentInterfaceIsReported)
{
    auto manager = Manager();
    ASSERT_TRUE(manager->CreateInterfaces());
    ASSERT_TRUE(manager->OpenGpib(5));
    EXPECT_FALSE(manager->CurrentHasFailed());
    CurrentInterface->CheckStatus(1);
    EXPECT_TRUE(manager->CurrentHasFailed());
    manager->CloseCurrent();
    EXPECT_FALSE(manager->CurrentHasFailed());
}

// The process-wide VISA library is loaded once, so each library choice runs in a
// process of its own.
TEST(InterfaceManagerLibraries, UsbExistsOnlyWithACompleteVisaLibrary)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        std::string library;
        int usbExists;
    };
    std::vector<Case> cases{{"/nonexistent/libvisa.so", 0}, {testsupport::PartialVisaPath(), 0}};
    if (FileExists(SimVisaPath()))
        cases.push_back({SimVisaPath(), 1});
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                ::setenv(VisaLibrary::kOverrideVariable, c.library.c_str(), 1);
                InterfaceManager manager;
                bool created = manager.CreateInterfaces();
                std::exit(created == (manager.Usb() != nullptr) && VisaLibrary::Shared().IsUsable() == created
                              ? (created ? 1 : 0)
                              : 9);
            },
            ::testing::ExitedWithCode(c.usbExists), "")
            << c.library;
    }
}

} // namespace
