#pragma once
// The GPIB interface over an NI-488.2 library (also linux-gpib's). Board 0 holds the
// time-out, which takes only the NI codes for 100 ms to 1000 s; an error is the ERR bit of
// the library's status, reported with the text of its error code. Service requests come
// from the library's ibnotify callback when it has one, else from the board's status.

#include "instrument/GpibInterface.h"

class Ni488Library;

class NiGpibInterface : public GpibInterface {
public:
    // Uses the process-wide library unless given another (which must outlive this).
    NiGpibInterface();
    explicit NiGpibInterface(Ni488Library& library);
    ~NiGpibInterface() override;

    // The presence check the manager makes before creating one.
    static bool IsUsable(Ni488Library& library);

    void WriteData(const char* data, int length) override;
    void Write(const char* command) override;
    void Read(char* buffer, int* count, int maxLength) override;
    void EnableServiceRequest() override;
    // True once the notification came or the board's status shows SRQI, asked for up to
    // kServiceRequestWaitMs.
    bool WaitServiceRequest() override;
    void CloseDevice() override;
    const char* VendorName() const override { return "National Instruments"; }
    bool Initialize() override;
    void Shutdown() override;
    // Stores any value; applies 100, 1000, 10000, 100000 and 1000000 ms to board 0.
    void SetTimeout(int milliseconds) override;
    // Ignores its argument and looks at the library's status instead.
    bool CheckStatus(int status) override;

    bool OpenDevice(int address) override;
    // The board's first listener among 1 to 30 (one FindLstn).
    bool OpenFirstDevice() override;

    int Device() const { return device_; }

private:
    static int OnServiceRequest(int ud, int ibsta, int iberr, long ibcntl, void* refData);

    Ni488Library& library_;
    int device_ = -1;
};
