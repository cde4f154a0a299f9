#pragma once
// The instrument interface for counters on USB (USBTMC), over VISA. Instruments are
// found by the maker's USB vendor identifier (UsbVendor.h). Every non-zero VISA status of
// a write or read, warnings and success codes included, is reported once as UM_IO_ERROR
// with VISA's description; later I/O does nothing until Initialize.

#include "instrument/InstrumentInterface.h"
#include "instrument/UsbDeviceRecord.h"
#include "instrument/VisaApi.h"

#include <vector>

class VisaLibrary;

class UsbInterface : public InstrumentInterface {
public:
    // Uses the process-wide library unless given another (which must outlive this).
    UsbInterface();
    explicit UsbInterface(VisaLibrary& library);
    ~UsbInterface() override;

    void WriteData(const char* data, int length) override;
    void Write(const char* command) override;
    // Without an open device or after a failure the buffer becomes empty and count 0.
    void Read(char* buffer, int* count, int maxLength) override;
    void EnableServiceRequest() override;
    // Waits up to kServiceRequestWaitMs for a queued service request, then reads the
    // status byte.
    bool WaitServiceRequest() override;
    void Pause(int milliseconds) override;
    void CloseDevice() override;
    const char* VendorName() const override { return "USB"; }
    bool Initialize() override;
    void Shutdown() override;
    void SetTimeout(int milliseconds) override;
    bool CheckStatus(int status) override;

    // Each Open closes a device this interface still holds first; all need Initialize.
    virtual bool OpenDevice(const UsbDeviceRecord& record);
    virtual bool OpenDevice(int modelCode, int serialNumber);
    // The first resource with the maker's vendor identifier.
    virtual bool OpenFirstDevice();
    // Every resource with the maker's vendor identifier that opens and reports all five
    // attributes; the list is cleared first.
    virtual void FindDevices(std::vector<UsbDeviceRecord>& devices);

    bool IsOpen() const { return instrument_ != 0; }

    // "USB?*INSTR{VI_ATTR_MANF_ID==0x....}" for the maker's vendor identifier.
    static void SearchExpression(char* buffer, int size);

private:
    bool OpenResource(const char* name, unsigned openTimeoutMs);

    VisaLibrary& library_;
    visa::Session resourceManager_ = 0;
    visa::Session instrument_ = 0;
};
