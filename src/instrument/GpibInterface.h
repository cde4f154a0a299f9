#pragma once
// The base of the GPIB board interfaces: the search over bus addresses 1 to 30 and
// opening by address. Each vendor implementation loads its own library in Initialize
// and then calls GpibInterface::Initialize.

#include "instrument/GpibDeviceRecord.h"
#include "instrument/InstrumentInterface.h"

#include <vector>

class GpibInterface : public InstrumentInterface {
public:
    static constexpr int kFirstAddress = 1;
    static constexpr int kLastAddress = 30;

    // ok = true and a time-out of 1000 ms.
    bool Initialize() override;
    void Pause(int) override {}   // GPIB needs no pause between commands

    // For each address that opens: "*IDN?" (256 bytes), upper-cased, appended with the
    // address; the device is closed again. The list is cleared first.
    virtual void FindDevices(std::vector<GpibDeviceRecord>& devices);
    // True when a device at the address answers. The opened device starts with ok set:
    // an error of the device before (one that did not answer "*IDN?") does not carry over.
    virtual bool OpenDevice(int address) = 0;
    // The first address from 1 to 30 that answers.
    virtual bool OpenFirstDevice();
};
