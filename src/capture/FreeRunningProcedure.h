#pragma once
// Free Running (capture type 1): blocksNumber blocks of blockSize back-to-back
// measurements, the blocks started blockDelay apart. x is seconds since the first block
// started (the block start on the computer's clock plus the counter's time stamps within
// the block), y the measured value. With statistics on each block gives one value.
//
// The base class is the variant of the oldest counters: ASCII statistics, "#18" items
// without time stamps (x spread evenly over the block) and no wrap-around.
//
// The trailing "// n" continues the operation numbers of CaptureProcedure (1 to 8).

#include "capture/CaptureProcedure.h"
#include "capture/SampleColumns.h"
#include "capture/SampleRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class FreeRunningProcedure : public CaptureProcedure {
public:
    // Largest number of samples one ":FETC:ARR? n" chunk asks for.
    static constexpr std::uint32_t kChunkSamples = 250;
    static constexpr int kChunkBufferSize = 8000;

    ~FreeRunningProcedure() override;

    bool PrepareParameters() override;
    void Measure() override;

    virtual void PrepareMemory();                                       // 9
    // Waits until block i is due (blockDelay after the previous start period).
    virtual void WaitBlockDelay(std::uint32_t block);                   // 10
    virtual bool StartBlock();                                          // 11
    virtual void FetchBlock();                                          // 12
    virtual void FetchStatistics();                                     // 13
    // False when the reply is not a block of count samples (the fetch fault is reported);
    // records then holds the samples the reply did carry.
    virtual bool FetchChunk(std::uint32_t chunk, std::uint32_t count,
                            std::vector<SampleRecord>& records);        // 14
    // Decodes a reply of length bytes into records (cleared first); returns their count.
    virtual std::size_t ParseBlock(std::uint32_t chunk, const unsigned char* reply, std::size_t length,
                                   std::vector<SampleRecord>& records); // 15
    // Delivers the records to the CaptureHost with x relative to the capture start.
    virtual void StoreSamples(std::size_t count, const SampleRecord* records);   // 16
    virtual double ClockSeconds();                                      // 17
    virtual void ApplyWraps(SampleRecord& record);                      // 18
    virtual void OnWrap(double& x);                                     // 19
    virtual double WrapPeriod() const;                                  // 20

    std::uint32_t BlockSize() const { return blockSize_; }
    std::uint32_t BlocksNumber() const { return blocksNumber_; }
    std::uint32_t Fetched() const { return fetched_; }

protected:
    // The block loop; bracket = false leaves SetDataUpdated to FetchBlock.
    void MeasureBlocks(bool bracket);
    void ShowProgress();
    // A block starts now: its start time (the capture's too for the first block), and no
    // time stamp or wrap seen yet.
    void MarkBlockStart();

    std::uint32_t blockSize_ = 0;
    std::uint32_t blocksNumber_ = 0;
    double blockDelay_ = 0.0;
    int statistics_ = 0;
    std::uint32_t fetched_ = 0;
    double captureStart_ = -1.0;
    double blockStart_ = -1.0;
    double blockEnd_ = -1.0;
    double firstStamp_ = -1.0;
    bool haveFirstStamp_ = false;
    double lastX_ = -1.0;
    std::uint32_t wraps_ = 0;
    double interpolatedX_ = 0.0;   // running x of counters without time stamps
    SampleColumns columns_;        // StoreSamples' samples for the host
};
