#pragma once
// The data side of a CaptureHost, shared by the main frame and the console host: blocks,
// samples and the axes' preset go to the DataSet; a sample it refuses (not finite) is
// counted as skipped.

#include "capture/CaptureHost.h"

#include <atomic>

class DataSetHost : public CaptureHost {
public:
    // BeginBlock / EndBlock of the DataSet.
    void SetDataUpdated(bool begin) override;
    bool AddSample(double x, double y, bool slope) override;
    std::size_t AddSamples(const double* x, const double* y, std::size_t n, bool slope) override;
    void PresetAxes(double xMin, double xMax, double yMin, double yMax) override;

    // The samples refused since ResetSkipped.
    unsigned Skipped() const { return skipped_.load(); }

protected:
    void ResetSkipped() { skipped_ = 0; }

private:
    std::atomic<unsigned> skipped_{0};
};
