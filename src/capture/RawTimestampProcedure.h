#pragma once
// Raw Timestamp (capture type 6): rawTimestampSamples events of the counter's
// time-stamping mode, each delivered as x = its time stamp relative to the first event
// of the capture (seconds) and y = the value reported with it.
//
// Variants: streaming (Rt21RawTimestampProcedure) and batch (Rt20RawTimestampProcedure).
//
// The trailing "// n" continues the operation numbers of CaptureProcedure (1 to 8).

#include "capture/CaptureProcedure.h"
#include "capture/SampleColumns.h"
#include "capture/SampleRecord.h"

#include <cstdint>
#include <vector>

class RawTimestampProcedure : public CaptureProcedure {
public:
    ~RawTimestampProcedure() override;

    bool PrepareParameters() override;
    void Measure() override;

    virtual void SetupFormat();              // 9: ":FORM:TINF ON"
    virtual bool StartAcquisition() = 0;     // 10
    virtual void FetchEvents() = 0;          // 11

    std::uint32_t Samples() const { return samples_; }

protected:
    // Delivers records relative to the capture's first event (set by the first call
    // with records).
    void DeliverEvents(const std::vector<SampleRecord>& records);

    std::uint32_t samples_ = 0;
    bool haveFirst_ = false;
    double firstStamp_ = 0.0;
    std::vector<SampleRecord> records_;
    SampleColumns columns_;
};
