#pragma once
// Totalize (capture type 7, RT-21): totalizeSamples readings of a pair of totals,
// streamed while the counter works; each reading is one sample (first total, second).

#include "capture/CaptureProcedure.h"
#include "capture/SampleColumns.h"
#include "capture/SampleRecord.h"

#include <cstdint>
#include <vector>

class TotalizeProcedure : public CaptureProcedure {
public:
    static constexpr int kBlockBufferSize = 240000;

    ~TotalizeProcedure() override;

    // No signal check: the inputs may be quiet between events.
    bool CheckSignals() override { return true; }
    bool PrepareParameters() override;
    void Measure() override;

    std::uint32_t Samples() const { return samples_; }

private:
    std::uint32_t samples_ = 0;
    std::vector<char> buffer_;
    std::vector<SampleRecord> records_;
    SampleColumns columns_;
};
