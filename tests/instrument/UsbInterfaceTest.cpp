#include "InstrumentTestSupport.h"

#include "instrument/ParseIdentity.h"
#include "instrument/UsbInterface.h"
#include "instrument/UsbVendor.h"
#include "instrument/VisaLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::FileExists;
using testsupport::MessageRecorder;
using testsupport::PartialVisaPath;
using testsupport::SimVisaPath;

TEST(VisaLibrary, MissingOrIncompleteLibraryIsNotUsable)
{
    VisaLibrary missing;
    EXPECT_FALSE(missing.LoadPath("/nonexistent/libvisa.so"));
    EXPECT_FALSE(missing.IsUsable());
    EXPECT_FALSE(missing.Problem().empty());
    EXPECT_FALSE(missing.Load({"libmoduscan-no-such-visa.so"}, "MODUSCAN_TEST_NO_SUCH_VARIABLE"));

    // A file that is not there would fail to load too, and the checks below would then not be
    // about an incomplete library.
    ASSERT_TRUE(FileExists(PartialVisaPath())) << PartialVisaPath();
    VisaLibrary partial;
    EXPECT_FALSE(partial.LoadPath(PartialVisaPath()));
    EXPECT_FALSE(partial.IsUsable());
    // The problem text has to name the function that could not be resolved.
    EXPECT_NE(partial.Problem().find("viFlush"), std::string::npos) << partial.Problem();
    EXPECT_EQ(partial.viOpen, nullptr) << "no half-resolved function table";

    // An interface over it refuses everything without touching the library.
    UsbInterface usb(partial);
    EXPECT_FALSE(usb.Initialize());
    EXPECT_FALSE(usb.OpenFirstDevice());
    // Starts with two records, so the empty result shows that old entries are removed even when no
    // search is possible.
    std::vector<UsbDeviceRecord> devices(2);
    usb.FindDevices(devices);
    EXPECT_TRUE(devices.empty());
    // Reply and count start with stale values to show that a refused query overwrites both.
    char reply[8] = "garbage";
    int count = 5;
    usb.Query("*IDN?", reply, &count, sizeof reply);
    EXPECT_STREQ(reply, "");
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(usb.WaitServiceRequest());
    EXPECT_FALSE(usb.CheckStatus(visa::kErrorIo)) << "no device, nothing to report on";
}

TEST(UsbInterface, NamesAreBuiltFromTheVendorIdentifier)
{
    char expression[64];
    UsbInterface::SearchExpression(expression, sizeof expression);
    char expected[64];
    std::snprintf(expected, sizeof expected, "USB?*INSTR{VI_ATTR_MANF_ID==0x%x}", unsigned{kUsbVendorId});
    EXPECT_STREQ(expression, expected);
    // Six bytes hold five characters and the NUL, so the expression is cut to "USB?*" and still
    // terminated.
    char tiny[6];
    UsbInterface::SearchExpression(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "USB?*");
}

// Against the virtual counter through the VISA stand-in library.
class UsbOnSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!FileExists(SimVisaPath()))
            GTEST_SKIP() << "VISA stand-in not built: " << SimVisaPath();
        ASSERT_TRUE(visa_.LoadPath(SimVisaPath())) << visa_.Problem();
        // Set before the interface is used, so that an error it posts reaches the recorder.
        InstrumentInterface::SetMainWindow(window_.Handle());
        usb_ = std::make_unique<UsbInterface>(visa_);
        ASSERT_TRUE(usb_->Initialize());
        usb_->SetTimeout(1000);
    }
    void TearDown() override
    {
        // The interface goes first, while its library is still loaded and the window still
        // registered. This also runs after a skipped SetUp, when usb_ is still null and the reset
        // does nothing.
        usb_.reset();
        InstrumentInterface::SetMainWindow(0);
    }

    std::string Query(const char* command, int maxLength = 256)
    {
        // The 'Z' filling and the count of -1 make it visible if Query leaves the reply or the
        // count untouched.
        std::vector<char> reply(static_cast<std::size_t>(maxLength) + 1, 'Z');
        int count = -1;
        usb_->Query(command, reply.data(), &count, maxLength);
        lastCount_ = count;
        return reply.data();
    }

    // The description VISA gives for a status.
    std::string Description(visa::Status status)
    {
        // Uses a resource manager session of its own, so the expected text comes straight from the
        // library and not through the interface under test.
        visa::Session manager = 0;
        EXPECT_GE(visa_.viOpenDefaultRM(&manager), 0);
        char text[256] = {};
        visa_.viStatusDesc(manager, status, text);
        visa_.viClose(manager);
        return text;
    }

    std::vector<MessageRecorder::Posted> IoErrors()
    {
        // Errors arrive as posted messages, so the queue has to be emptied into the recorder
        // before they can be counted.
        window_.Drain();
        std::vector<MessageRecorder::Posted> errors;
        for (const auto& m : window_.messages)
            if (m.msg == UM_IO_ERROR)
                errors.push_back(m);
        return errors;
    }

    // Declared before usb_ and so destroyed after it; the interface must not outlive the library
    // it was built on.
    VisaLibrary visa_;
    MessageRecorder window_;
    std::unique_ptr<UsbInterface> usb_;
    int lastCount_ = -1;
};

TEST_F(UsbOnSimulator, FirstDeviceAnswersItsIdentification)
{
    ASSERT_TRUE(usb_->OpenFirstDevice());
    EXPECT_TRUE(usb_->IsOpen());
    std::string identification = Query("*IDN?");
    EXPECT_EQ(lastCount_, static_cast<int>(identification.size()) + 1) << "terminator replaced by NUL";
    CounterIdentity identity;
    EXPECT_TRUE(ParseIdentity(identification.c_str(), identity, false)) << identification;
    EXPECT_FALSE(usb_->HasFailed());
    EXPECT_TRUE(IoErrors().empty());

    usb_->CloseDevice();
    EXPECT_FALSE(usb_->IsOpen());
    // Querying a closed interface is not an I/O error; it only yields an empty reply and a count
    // of 0.
    EXPECT_EQ(Query("*IDN?"), "") << "no device: empty reply";
    EXPECT_EQ(lastCount_, 0);
}

TEST_F(UsbOnSimulator, SearchFindsTheMakersInstrumentsAndOpensThemByRecord)
{
    std::vector<UsbDeviceRecord> devices;
    usb_->FindDevices(devices);
    ASSERT_FALSE(devices.empty());
    for (const UsbDeviceRecord& device : devices) {
        EXPECT_EQ(device.manufacturerId, kUsbVendorId);
        // A length below the array size shows that the name is terminated inside its array.
        EXPECT_LT(std::strlen(device.manufacturerName), sizeof device.manufacturerName);
        EXPECT_GT(std::strlen(device.modelName), 0u);
        EXPECT_LT(std::strlen(device.serialNumber), sizeof device.serialNumber);
    }
    ASSERT_TRUE(usb_->OpenDevice(devices[0]));
    std::string identification = Query("*IDN?");
    CounterIdentity identity;
    EXPECT_TRUE(ParseIdentity(identification.c_str(), identity, false)) << identification;

    // Differs from a present device in the serial number alone, so manufacturer and model are not
    // enough for a match.
    UsbDeviceRecord absent = devices[0];
    std::strcpy(absent.serialNumber, "NO-SUCH-SERIAL");
    EXPECT_FALSE(usb_->OpenDevice(absent));
    // The device opened above is no longer open: a failed OpenDevice does not fall back to the
    // earlier one.
    EXPECT_FALSE(usb_->IsOpen());
    EXPECT_FALSE(usb_->HasFailed()) << "a device that is not there is no I/O error";
}

TEST_F(UsbOnSimulator, TimeOutIsReportedOnceAndLaterIoIsSilent)
{
    ASSERT_TRUE(usb_->OpenFirstDevice());
    usb_->SetTimeout(100);
    usb_->Write("*CLS");   // no reply is coming
    char reply[64];
    int count = -1;
    usb_->Read(reply, &count, sizeof reply);
    EXPECT_TRUE(usb_->HasFailed());
    EXPECT_EQ(count, 0);
    EXPECT_STREQ(reply, "");
    std::string expected = Description(visa::kErrorTimeout);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(std::string(usb_->ErrorText()), expected);

    // Everything afterwards does nothing: no second report, empty replies.
    usb_->Write("*IDN?");
    usb_->Read(reply, &count, sizeof reply);
    EXPECT_STREQ(reply, "");
    usb_->Query("*IDN?", reply, &count, sizeof reply);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(usb_->WaitServiceRequest());

    // Four more calls followed the time-out, yet only the first failure was posted.
    auto errors = IoErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The message carries the address of the interface's own text, not a copy, so that text must
    // still exist when the message is handled.
    EXPECT_EQ(errors[0].wParam, reinterpret_cast<WPARAM>(usb_->ErrorText()));
    EXPECT_EQ(errors[0].lParam, 0);

    // Initialising again brings the interface back.
    ASSERT_TRUE(usb_->Initialize());
    EXPECT_FALSE(usb_->HasFailed());
    // The device has to be opened again after Initialize before queries are answered.
    ASSERT_TRUE(usb_->OpenFirstDevice());
    EXPECT_NE(Query("*IDN?"), "");
}

// VISA returns a positive success code when the buffer fills before the message ends. The
// interface treats it as a failure, because the reply is incomplete: of 4 bytes received, 3 stay
// as text.
TEST_F(UsbOnSimulator, FilledBufferSuccessCodeCountsAsError)
{
    ASSERT_TRUE(usb_->OpenFirstDevice());
    std::string part = Query("*IDN?", 4);
    EXPECT_EQ(lastCount_, 4);
    EXPECT_EQ(part.size(), 3u) << "the last byte received becomes NUL";
    EXPECT_TRUE(usb_->HasFailed());
    EXPECT_EQ(std::string(usb_->ErrorText()), Description(visa::kSuccessMaxCount));
    EXPECT_EQ(IoErrors().size(), 1u);
}

TEST_F(UsbOnSimulator, ServiceRequestArrivesOrTheWaitEndsAfterAPollPeriod)
{
    ASSERT_TRUE(usb_->OpenFirstDevice());
    usb_->SetTimeout(100000);   // the wait does not follow the I/O time-out
    usb_->EnableServiceRequest();
    // Nothing was asked of the counter, so no request comes; the wait returns false without
    // marking the interface as failed.
    EXPECT_FALSE(usb_->WaitServiceRequest());
    EXPECT_FALSE(usb_->HasFailed());

    usb_->EnableServiceRequest();
    // *OPC sets the operation-complete bit, *ESE 1 passes it into the event summary, and *SRE 32
    // lets that summary raise the service request.
    usb_->Write("*CLS;*ESE 1;*SRE 32;*OPC");
    bool arrived = false;
    // Each wait covers one poll period only, so a single false does not mean that the request is
    // lost.
    for (int i = 0; i < 5 && !arrived; ++i)
        arrived = usb_->WaitServiceRequest();
    EXPECT_TRUE(arrived);
    // Reading the event status register clears it, and shows that ordinary queries still work
    // after the request.
    Query("*ESR?");
    EXPECT_FALSE(usb_->HasFailed());
    EXPECT_TRUE(IoErrors().empty());
}

TEST(UsbInterfaceShared, LoadsTheOverrideOnce)
{
    if (!FileExists(SimVisaPath()))
        GTEST_SKIP() << "VISA stand-in not built: " << SimVisaPath();
    VisaLibrary& shared = VisaLibrary::Shared();
    EXPECT_TRUE(shared.IsUsable()) << shared.Problem();
    EXPECT_EQ(shared.Path(), SimVisaPath());
    EXPECT_EQ(&VisaLibrary::Shared(), &shared);
    UsbInterface usb;   // on the shared library
    EXPECT_TRUE(usb.Initialize());
}

} // namespace
