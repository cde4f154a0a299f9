#pragma once
// The GPIB interface over the Keithley adapter library. Commands go out with their
// terminating NUL byte and EOI on it; a transfer status other than 0 is an error, except
// 32 (ended with EOI) at the end of a read. Service requests are polled from the library.

#include "instrument/GpibInterface.h"

class KeithleyLibrary;

class KeithleyGpibInterface : public GpibInterface {
public:
    // Uses the process-wide library unless given another (which must outlive this).
    KeithleyGpibInterface();
    explicit KeithleyGpibInterface(KeithleyLibrary& library);
    ~KeithleyGpibInterface() override;

    void WriteData(const char* data, int length) override;
    void Write(const char* command) override;
    void Read(char* buffer, int* count, int maxLength) override;
    void EnableServiceRequest() override {}
    // Polls the library until a request is pending or the time-out, rounded down to
    // whole seconds, has passed, at most kServiceRequestWaitMs (below one second: false
    // at once).
    bool WaitServiceRequest() override;
    void CloseDevice() override;
    const char* VendorName() const override { return "Keithley Instruments"; }
    bool Initialize() override;
    void Shutdown() override;
    // Stored always; passed on to the library while a device is open.
    void SetTimeout(int milliseconds) override;
    bool CheckStatus(int status) override;

    bool OpenDevice(int address) override;

    int Device() const { return device_; }

private:
    void Transmit(const char* commands);
    void Send(const char* data, int length);

    KeithleyLibrary& library_;
    int device_ = -1;
};
