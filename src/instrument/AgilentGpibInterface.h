#pragma once
// The GPIB interface over the Agilent adapter library: board "gpib0", devices
// "gpib0,<address>". Commands go out with a line feed in place of their NUL and END on
// it; any non-zero status is an error, reported with the library's own text.

#include "instrument/GpibInterface.h"

class AgilentLibrary;

class AgilentGpibInterface : public GpibInterface {
public:
    // Uses the process-wide library unless given another (which must outlive this).
    AgilentGpibInterface();
    explicit AgilentGpibInterface(AgilentLibrary& library);
    ~AgilentGpibInterface() override;

    void WriteData(const char* data, int length) override;
    void Write(const char* command) override;
    void Read(char* buffer, int* count, int maxLength) override;
    void EnableServiceRequest() override;
    // The library's wait for a request on the device, up to the time-out and at most
    // kServiceRequestWaitMs.
    bool WaitServiceRequest() override;
    void CloseDevice() override;
    const char* VendorName() const override { return "Agilent Technologies"; }
    bool Initialize() override;
    // Closes the device and the board.
    void Shutdown() override;
    // Stored always; passed on to the library while a device is open.
    void SetTimeout(int milliseconds) override;
    bool CheckStatus(int status) override;

    // A device that opens but does not answer its status-byte read is closed again.
    bool OpenDevice(int address) override;
    bool OpenFirstDevice() override;

    int Board() const { return board_; }
    int Device() const { return device_; }

private:
    void Send(const char* data, int length);

    AgilentLibrary& library_;
    int board_ = -1;
    int device_ = -1;
};
